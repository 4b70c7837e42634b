/*
 * Turns the cumulative wage items of a year into printed income certificates and their name index.
 * ForEachCertificateEmployee gathers one employee's amounts by month and key and hands them to a
 * callback. CertifyEmployee combines them with the settlement amounts from SettlementLookup into
 * sums and month lists, from which CertificateRowsOf computes the rows that WriteCertificateLines
 * lays out. The month table is reused for the next employee, so a callback has to take what it
 * needs before it returns. PrintCertificateIndex works later, from a file of names and pages.
 */
#include "reports/IncomeCertificate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "closing/ClosingFiles.h"
#include "platform/os/files.h"
#include "services/common/paths.h"
#include "services/records/SettlementInput.h"
#include "services/records/CumulativeItem.h"
#include "reports/ReportSteps.h"
#include "services/common/filesort.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/sort.h"
#include "services/common/text.h"
#include "services/real48.h"

namespace zido {

namespace {

// An amount counts as there from a tenth of a thousandth of a crown on, as
// everywhere the program tells a stored amount from none.
bool CertHas(long double x) { return std::fabs(x) >= 0.00009L; }

// Reads two digits as a number from 0 to 99. A short text or a character that is no digit gives 0,
// which a caller looking for a month can tell from a real one: "15042024" at 2 gives 4.
int CertDigits(std::string_view text, std::size_t at) {
    if (text.size() < at + 2) return 0;
    const char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
    return (a - '0') * 10 + (b - '0');
}

// Brings the text to exactly the width: resize fills a short one with blanks and cuts a long one.
std::string CertPadded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// Shortens only; a text within the width keeps its length and gets no blanks.
std::string CertCut(std::string text, std::size_t width) {
    if (text.size() > width) text.resize(width);
    return text;
}

// The months of a list as the certificate writes them: '3,11,'.
std::string CertMonthList(const std::array<bool, 13>& months, int from = 1) {
    // Every month is followed by a comma, the last one too. With from = 5 the months 3, 6 and 10
    // give "6,10,".
    std::string text;
    for (int m = 1; m <= 12; ++m)
        if (months[static_cast<std::size_t>(m)] && (m >= from || m >= 10)) text += std::to_string(m) + ",";
    return text;
}

constexpr std::string_view kNarrowRule = "|---|-----------------------------------------------------|-------------------|";
constexpr std::string_view kWideRule = "|---|-------------------------------------------------------------------------|";
constexpr std::string_view kCertDashes =
    "-------------------------------------------------------------------------------";
// The masks are 16 and 17 characters long. Labels printed with the shorter one end with an extra
// blank, so the amounts of both end in the same column.
constexpr std::string_view kM16 = "############.##-";
constexpr std::string_view kM17 = "#############.##-";

}  // namespace

// Adds an amount to the cell of its month and key; several items of one cell sum up. A month or
// key out of range is passed over silently, so values can come straight from a file record.
void tCertificateMonths::Add(int month, int key, long double amount) {
    if (month < 1 || month > 12 || key < 1 || key >= kCertificateKeys) return;
    const std::size_t at = Index(month, key);
    // The flag, not the amount, tells whether a cell is in touched_: amounts may cancel to zero,
    // and the cell must still be listed just once.
    if (!set_[at]) {
        set_[at] = true;
        touched_.push_back(static_cast<std::uint16_t>(at));
    }
    table_[at] += amount;
}

// Resets the touched cells alone, so the cost follows the employee's items and not the size of the
// table. The flag has to go with the amount: left set, it would keep the cell off the next list,
// and its amount would run on into a later employee.
void tCertificateMonths::Clear() {
    for (const std::uint16_t at : touched_) {
        table_[at] = 0;
        set_[at] = false;
    }
    touched_.clear();
}

// Calls the callback once for each run of neighbouring records with the same personal number. The
// file must therefore be grouped by number, or one person comes up several times with partial
// amounts. A file that is not there counts as one without employees.
Status ForEachCertificateEmployee(const std::string& path,
                                  const std::function<void(std::string_view, const tCertificateMonths&)>& employee) {
    if (!FileIsThere(path)) return {};
    os::File file;
    std::int64_t size = 0;
    int rc = file.Open(HostPath(path), os::OpenMode::Read);
    if (rc == 0) rc = file.SizeAtOpen(size);
    if (rc != 0) return ReadFailure(path, rc);
    // About a megabyte of whole records at a time.
    constexpr std::size_t kPiece = 50'000;
    std::vector<tCumulativeItem> piece(kPiece);
    tCertificateMonths months;
    std::string current;
    // The personal number of the last record as its six bytes lie in it.
    char last[sizeof(PStr<5>)] = {};
    for (std::int64_t at = 0; at < size;) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::int64_t>(size - at, static_cast<std::int64_t>(kPiece * sizeof(tCumulativeItem))));
        std::size_t got = 0;
        if (int read = file.ReadAt(at, piece.data(), want, got); read != 0) return ReadFailure(path, read);
        // A read that brings nothing ends the loop even if the size promised more; otherwise it
        // would never advance.
        if (got == 0) break;
        at += static_cast<std::int64_t>(got);
        for (std::size_t i = 0; i < got / sizeof(tCumulativeItem); ++i) {
            const tCumulativeItem& item = piece[i];
            // Comparing the raw bytes is the quick test for the common case of an unchanged
            // number. Different bytes do not yet mean another employee, since those behind the
            // text's length may differ, so the texts are compared before a change is taken as
            // real.
            if (std::memcmp(&item.personalNo, last, sizeof last) != 0) {
                std::memcpy(last, &item.personalNo, sizeof last);
                const std::string_view pno = item.personalNo.view();
                if (pno != current) {
                    // The table is still empty when the first number appears, so nothing is handed
                    // over for the empty starting number. An employee whose items were all out of
                    // range is left out too.
                    if (!months.Empty()) employee(current, months);
                    months.Clear();
                    current = pno;
                }
            }
            months.Add(item.month, item.key, static_cast<long double>(item.amount));
        }
        // A piece that ends inside a record means a damaged file. Employees completed before that
        // have already gone to the callback, so a caller must be ready for a failure after some
        // calls; the one being gathered is not handed over.
        if (got % sizeof(tCumulativeItem) != 0) return DamagedRecords(path);
    }
    // The last employee has no following record to set off the call.
    if (!months.Empty()) employee(current, months);
    return {};
}

// Collects what the certificate needs of one employee: child lines, first and last month, sums by
// key, and the months of the declaration and of invalidity. The settlement amounts are passed
// through unchanged.
tCertificateValues CertifyEmployee(const tCertificateMonths& months, const tEmployee& employee,
                                   const tSettlementValues& settlement, int year) {
    tCertificateValues v;
    // The children the employee record marks for the credit.
    const std::pair<std::string_view, std::string_view> children[4] = {
        {employee.child1Name.view(), employee.child1BirthNo.view()},
        {employee.child2Name.view(), employee.child2BirthNo.view()},
        {employee.child3Name.view(), employee.child3BirthNo.view()},
        {employee.child4Name.view(), employee.child4BirthNo.view()}};
    for (const auto& [name, birthNo] : children) {
        // The first character of the name field is the mark *, ! or #; a child without one is left
        // out. The name proper starts behind it.
        if (name.empty() || (name[0] != '*' && name[0] != '!' && name[0] != '#')) continue;
        // 18 characters of name, two blanks and 11 of birth number make the 31 of a line.
        v.childLines.push_back(CertCut(
            CertPadded(std::string(name.substr(1, 18)), 18) + "  " + CertPadded(std::string(birthNo), 11), 31));
    }
    // The first month: the month of hire in the year of the certificate.
    const std::string_view hired = employee.hireDate.view();
    // The date holds day, month and year without separators: "15042024" gives month 4 and year
    // 2024. A hire in another year or an unreadable month leaves firstMonth at its initial value.
    const int hireMonth = CertDigits(hired, 2);
    if (hired.size() >= 8 && StrToIntLoose(hired.substr(4, 4)) == year && hireMonth >= 1 && hireMonth <= 12)
        v.firstMonth = hireMonth;
    // A month of withholding tax alone is certified by the certificate of
    // that tax: none of its keys counts here.
    for (int m = 1; m <= 12; ++m)
        v.counted[static_cast<std::size_t>(m)] = !(CertHas(months.At(m, 321)) && months.At(m, 320) < 0.1L);
    // A cell number is month * kCertificateKeys + key, so division gives the month and the
    // remainder the key. Going by the touched cells spares a walk through the whole table.
    for (const std::uint16_t at : months.Touched()) {
        const int m = at / kCertificateKeys, key = at % kCertificateKeys;
        const long double amount = months.At(m, key);
        if (key >= 301 && key <= 317)
            for (std::size_t i = 0; i < 5; ++i)
                if (kCertificatePerMonthKeys[i] == key) v.perMonth[i][static_cast<std::size_t>(m)] = amount;
        // Sums take counted months alone, whereas perMonth above is filled for uncounted ones too.
        // Whoever reads perMonth has to check counted first.
        if (v.counted[static_cast<std::size_t>(m)]) v.sum[static_cast<std::size_t>(key)] += amount;
    }
    const auto has = [&](int m, int key) { return v.counted[static_cast<std::size_t>(m)] && CertHas(months.At(m, key)); };
    // The months rise, so the last one with an amount under one of these keys stays as lastMonth.
    for (int m = 1; m <= 12; ++m)
        for (const int key : {180, 315, 334, 324, 320, 336})
            if (has(m, key)) v.lastMonth = m;
    // Before 2008 the declaration of an employee with tax method 9 is read from key 320, in all
    // other cases from key 281.
    const int declarationKey = year < 2008 && employee.taxMethod == 9 ? 320 : 281;
    std::array<bool, 13> declared{};
    for (int m = 1; m <= 12; ++m) declared[static_cast<std::size_t>(m)] = has(m, declarationKey);
    // A full year takes 9 * 2 + 3 * 3 = 27 characters, commas included, so the cut loses nothing.
    v.declarationMonths = CertCut(CertMonthList(declared), 27);
    // Keys 284, 285 and 286 fill the lists 0, 1 and 2; the wording of row 12 is chosen by the same
    // index.
    for (int i = 0; i < 3; ++i)
        for (int m = 1; m <= 12; ++m) v.invalidity[static_cast<std::size_t>(i)][static_cast<std::size_t>(m)] = has(m, 284 + i);
    // Sick-pay compensation joins the income month by month, where the month is counted and
    // AdvanceCountedSickPay accepts its amounts under keys 316 and 317.
    if (year >= kSickPayCompensationFrom)
        for (int m = 1; m <= 12; ++m)
            if (v.counted[static_cast<std::size_t>(m)] && AdvanceCountedSickPay(months.At(m, 316), months.At(m, 317)))
                v.advancedSickPay += months.At(m, kSickPayCompensationKey);
    v.r = settlement;
    return v;
}

// Gives the bytes of one settlement record by year. 0 stands for a year without a known layout,
// such as 2004 or 2014 to 2023, and makes Open read nothing.
int SettlementLookup::RecordLengthOf(int year) {
    if (year == 2005) return 252;
    if (year >= 2006 && year <= 2013) return 264;
    if (year >= 2024) return 270;
    return 0;
}

// Drops what an earlier Open loaded, then reads the file and lists its keys. A year before
// fromYear or without a layout is a success with an empty look-up, for which Find returns zeros.
Status SettlementLookup::Open(const std::string& file, int year, int fromYear) {
    bytes_.clear();
    keys_.clear();
    year_ = year;
    length_ = year >= fromYear ? RecordLengthOf(year) : 0;
    if (length_ == 0) return {};
    if (Status s = ReadBytes(file, bytes_); !s) return s;
    // The file must consist of whole records of the year's length. After a failure here the length
    // is 0 again, so Find gives zeros instead of reading misplaced fields.
    if (bytes_.size() % static_cast<std::size_t>(length_) != 0) {
        const Status damaged = DamagedRecords(file);
        bytes_.clear();
        length_ = 0;
        return damaged;
    }
    for (std::size_t at = 0; at < bytes_.size(); at += static_cast<std::size_t>(length_)) {
        // A record begins with the length byte of the personal number. A length above 5 is taken
        // as 5, so the key cannot run into the next field.
        const std::size_t size = std::min<std::size_t>(static_cast<unsigned char>(bytes_[at]), 5);
        // Keys keep the order of the file and are not sorted here. The binary search in Find
        // therefore needs a file already in order of the upper-cased numbers.
        keys_.push_back(UpperCz(std::string_view(bytes_).substr(at + 1, size)));
    }
    return {};
}

// Returns the settlement amounts at the indexes 1 to 8. All zeros mean that nothing was found,
// which a caller cannot tell from a record of zeros.
tSettlementValues SettlementLookup::Find(std::string_view personalNo) const {
    tSettlementValues r{};
    if (length_ == 0 || keys_.empty()) return r;
    const std::string key = UpperCz(personalNo);
    // The search counts from 1, so a result below 1 means not found and record 1 lies at byte 0.
    const std::int32_t at = BinarySearchCb(key, 1, static_cast<std::int32_t>(keys_.size()),
                                           [this](std::int32_t i) { return keys_[static_cast<std::size_t>(i - 1)]; }, 0);
    if (at < 1) return r;
    const char* record = bytes_.data() + static_cast<std::size_t>(at - 1) * static_cast<std::size_t>(length_);
    // The older layouts are read by byte offset. The copy is needed because an amount may lie at
    // any address.
    const auto real = [record](int offset) {
        Real48 x;
        std::memcpy(&x, record + offset, sizeof x);
        return static_cast<long double>(x);
    };
    if (length_ == static_cast<int>(sizeof(tSettlementInput))) {
        // The record of 2024 on marks a deleted record by its taxpayer
        // credit: it holds nothing until the next sort drops it.
        tSettlementInput in;
        std::memcpy(&in, record, sizeof in);
        if (SettlementDeleted(in)) return r;
        // The order fixes the meaning of the indexes: 1 is the unpaid gross, 3 the unpaid tax, 4
        // the previous year's gross and 6 its tax. CertificateRowsOf and CertificateItems rely on
        // exactly these.
        const Real48 rows[8] = {in.unpaidGross,       in.unpaidInsurance,       in.unpaidTax,
                                in.previousYearGross, in.previousYearInsurance, in.previousYearTax,
                                in.earlierYearsGross, in.earlierYearsTax};
        for (int i = 0; i < 8; ++i) r[static_cast<std::size_t>(i + 1)] = static_cast<long double>(rows[i]);
        return r;
    }
    // Records of this length give three amounts, at bytes 228, 234 and 240; the indexes from 4 on
    // stay zero.
    if (length_ == 252) {
        for (int i = 0; i < 3; ++i) r[static_cast<std::size_t>(i + 1)] = real(228 + 6 * i);
        return r;
    }
    // The offsets go up by six except after 228, where the bytes from 234 to 239 are passed over.
    const int offsets264[8] = {198, 204, 210, 216, 222, 228, 240, 246};
    for (int i = 0; i < 8; ++i) r[static_cast<std::size_t>(i + 1)] = real(offsets264[i]);
    return r;
}

// Gives four coded amounts, or none when both the advance of the year and the tax of the previous
// year are missing.
std::vector<tCertificateItem> CertificateItems(const tCertificateValues& v) {
    const auto& r = v.r;
    const long double advance = v.Sum(334) - v.Sum(324) - r[3];
    if (!CertHas(advance) && !CertHas(r[6])) return {};
    const auto value = [](long double x) { return FormatNumOf("########", x); };
    // For 2021 and later these are the amounts of rows 2, 4, 6 and 7 in CertificateRowsOf,
    // computed here a second time; a change to one place has to be made in the other.
    return {{"10313", value(v.Sum(180) + v.Sum(185) + v.Sum(199) + v.advancedSickPay - r[1])},
            {"10316", value(r[4])},
            {"10317", value(advance)},
            {"10318", value(r[6])}};
}

// Works on copies of the insurance sums, because v is shared with the printing and stays
// unchanged.
tCertificateRows CertificateRowsOf(const tCertificateValues& v, const tCertificatePrintContext& c) {
    tCertificateRows out;
    const auto& r = v.r;
    long double s301 = v.Sum(301), s311 = v.Sum(311), s314 = v.Sum(314);
    // The months of a withholding base without an advance base carry the
    // employer's insurance of an income this certificate does not hold.
    // Only a counted month's insurance is in the sums: a dropped month's
    // is not taken off twice.
    for (int m = 1; m <= 12; ++m) {
        const std::size_t at = static_cast<std::size_t>(m);
        // Skips a month that is not counted, has an amount in list 3 or has none in list 4. What
        // remains is the month of a withholding base alone, whose three insurance amounts are
        // taken off.
        if (!v.counted[at] || CertHas(v.perMonth[3][at]) || !CertHas(v.perMonth[4][at])) continue;
        s311 -= v.perMonth[1][at];
        s314 -= v.perMonth[2][at];
        s301 -= v.perMonth[0][at];
    }
    s311 = std::trunc(s311);
    // Above a sickness rate of 3 the social insurance is computed anew from its base and replaces
    // the summed one. It has to come after the loop, which may have lowered s301.
    if (static_cast<long double>(c.company.sicknessRate) > 3) s311 = CeilCrowns(s301 * c.employerSocialRate);
    // Up to 2020 a withholding base (key 317) went into key 315 with the
    // super-gross wage of the advance, and the income is taken back out of
    // it. From 2021 the employer's insurance is no part of any tax base
    // and key 315 holds the withholding base alone (income tax act as
    // amended by act 609/2020 Sb.): the income is the income paid, the
    // statutory sick-pay compensation with it as the advances counted it
    // (§ 6(1)(a)).
    if (c.year >= 2021 || v.Sum(317) < 1)
        out.income = v.Sum(180) + v.Sum(185) + v.Sum(199) + v.advancedSickPay;
    else
        out.income = v.Sum(315) - v.Sum(317) - s311 - s314 - v.Sum(199);
    out.insurance = s311 + s314;
    // Insurance without any income under keys 180 and 185, or a negative rest, is shown as none.
    if (out.insurance < 0 || v.Sum(180) + v.Sum(185) == 0) out.insurance = 0;
    auto& row = out.row;
    row[1] = out.income;
    // With an income of 300000, 25000 of it unpaid and 10000 from the previous year, row 2 is
    // 275000, row 4 is 10000 and row 5 is 285000.
    row[2] = out.income - r[1];
    row[4] = r[4];
    // Row 5 is printed from 2021 alone, when the base is the income of rows
    // 2 and 4 ("ř.2 + ř.4"), without the employer's insurance.
    row[5] = out.income - r[1] + r[4];
    // The advance is key 334 less key 324, without the tax on unpaid income; row 8 adds the
    // previous year's tax from row 7.
    row[6] = v.Sum(334) - v.Sum(324) - r[3];
    row[7] = r[6];
    row[8] = row[6] + row[7];
    row[9] = v.Sum(336) - v.Sum(337);
    row[10] = v.Sum(318);
    row[11] = v.Sum(332);
    row[14] = v.Sum(308) + v.Sum(309);
    return out;
}

// An assigned number takes precedence and is printed as it stands, up to 11 characters. Otherwise
// the date part is joined with a suffix filled to 4 places, so that a missing suffix still keeps
// the width.
std::string CertificateBirthNumber(const tEmployee& e) {
    if (HasAssignedBirthNo(e)) return CertCut(e.assignedBirthNo.str(), 11);
    return BirthDatePart(e) + "/" + CertPadded(e.birthNoSuffix.str(), 4);
}

// Hands the certificate to `out` line by line. A line is valid only during the call, since the
// amount rows share one buffer; a receiver that keeps lines must copy them.
void WriteCertificateLines(const tCertificateValues& v, const tEmployee& e, const tCertificatePrintContext& c,
                           int page, const std::function<void(std::string_view line)>& out) {
    const tCertificateRows rows = CertificateRowsOf(v, c);
    const auto& row = rows.row;
    const std::string year = FormatNumZero("@@@@", Real48(c.year));
    out(std::string(1, kReportFormFeed));
    out(ReportTitleLine(page, HeaderDate::kNoBlank, 36));
    out("");
    out(std::string(30, ' ') + "P O T V R Z E N Í"_cp);
    out(c.year < 2005 ? "o zdanit.příjmech ze závislé čin.a funkčních pož.a o sražených zálohách na daň"_cpv
                      : "o zdanit.příjmech ze závislé čin.a funkč.pož.a o sraž.zál.na daň a daň.zvýhod."_cpv);
    out(std::string(29, ' ') + "za zdaňovací období : "_cp + year);
    out("JMÉNO A PŘÍJMENÍ"_cpv);
    out("POPLATNÍKA"_cp + std::string(15, ' ') + e.name.str() + std::string(7, ' ') + "ROD.Č."_cp +
                CertificateBirthNumber(e));
    out("BYDLIŠTĚ"_cp + std::string(4, ' ') + e.street.str() + " " + e.town.str() + " PSČ: "_cp +
                e.postCode.str());
    // An empty month list is what decides for the wording that no declaration was signed.
    out((v.declarationMonths.empty() ? "Poplatník nepodepsal (prohlášení) na zdaňovací období : "_cp
                                             : "Poplatník   podepsal (prohlášení) na zdaňovací období : "_cp) +
                year);
    out("                                  na tyto měsíce : "_cp + v.declarationMonths);
    out(kCertDashes);
    // An amount row: its label, the amount by the mask and the row's end,
    // put together in one buffer for all the rows.
    std::string buffer;
    buffer.reserve(128);
    const auto amountRow = [&](std::string_view label, std::string_view mask, long double x, std::string_view end) {
        buffer.assign(label);
        buffer += FormatNumOf(mask, x);
        buffer += end;
        out(buffer);
    };
    const auto m16 = [&](std::string_view label, long double x) { amountRow(label, kM16, x, "  |"); };
    const auto m17 = [&](std::string_view label, long double x) { amountRow(label, kM17, x, "  |"); };
    const auto narrow = [&out] { out(kNarrowRule); };
    const auto wide = [&out] { out(kWideRule); };
    // Rows 1 to 11 belong to the certificates of 2013 and later; for earlier years row 12 follows
    // straight after a rule.
    if (c.year >= 2013) {
        m16("| 1.| Úhrn příjmů ze závislé činnosti a funkčních požitků | "_cpv, row[1]);
        narrow();
        m16("| 2.| Z ř.1.příjmy vyplacené do 31.1."_cp + FormatNumOf("####", c.year + 1) + "                 | ",
            row[2]);
        narrow();
        // Row 3 shows the span of months and no amount: a hire in April with pay up to December
        // prints as "04 - 12".
        out("| 3.| Zúčtováno v měsících (číselné označení) |  "_cp +
                    FormatNumZero("@@", Real48(v.firstMonth)) + " - " + FormatNumZero("@@", Real48(v.lastMonth)) +
                    "  | xxxxxxxxxxxxxxxxx |");
        narrow();
        m16("| 4.| Dopl.příjmů dle $5 o.4 zákona zúčt.v min.zdaň.obd.  | "_cpv, row[4]);
        narrow();
        if (c.year >= 2021)
            m16("| 5.| Základ daně  ( ř.2 + ř.4 )                          | "_cpv, row[5]);
        narrow();
        m17("| 6.| Sražená záloha na daň z př.na ř.2.                  |"_cpv, row[6]);
        narrow();
        m17("| 7.| Sražená záloha na daň z př.na ř.4.                  |"_cpv, row[7]);
        narrow();
        m16("| 8.| Záloha na daň z př.celkem  ( ř.6 + ř.7)             | "_cpv, row[8]);
        narrow();
        m17("| 9.| Úhrn vyplacených měsíčních bonusů                   |"_cpv, row[9]);
        wide();
        // For 2021 to 2023 row 10 is the single amount of key 318. The other years list four
        // products, two of them with a fixed zero.
        if (c.year >= 2021 && c.year <= 2023) {
            amountRow("|10.| Přísp.zam.na soukr.živ.poj. §6,odst.9.p)b.3|"_cpv, kM17, v.Sum(318), "           |");
            wide();
        } else {
            out("|10.| Přísp.zaměstnavat.na daň.podpor.prod.spoř.na stáří  | xxxxxxxxxxxxxxxxx |"_cpv);
            narrow();
            const std::pair<std::string_view, long double> products[4] = {
                {"|   | doplňkové penzijní spoření                          |"_cpv, v.Sum(319)},
                {"|   | penzijní pojištění u instituce penz.pojiš.          |"_cpv, 0},
                {"|   | na soukromé životní pojištění                       |"_cpv, v.Sum(318)},
                {"|   | na dlouhodobý investiční produkt                    |"_cpv, 0}};
            for (int i = 0; i < 4; ++i) {
                m17(products[i].first, products[i].second);
                if (i < 3) narrow();
                else wide();
            }
        }
        out("|11.| Vyživ.děti|       Jméno        rodné číslo   |ZTP  |  V1  |  V2  | V>2  |"_cpv);
        out("|   | §35c,§35d |                                  |od-do| od-do| od-do| od-do|"_cpv);
        out("|   |           |----------------------------------|-----|------|------|------|");
        for (std::size_t k = 0; k < 4; ++k) {
            std::string line = k == 2   ? "|   |*SUMA SLEV*|"
                               : k == 3 ? "|   |"_cp + FormatNumOf("######## Kč"_cp, row[11]) + "|"
                                        : "|   |           |";
            line += k < v.childLines.size() ? v.childLines[k] + "   |" : std::string(34, ' ') + "|";
            out(line + "     |      |      |      |");
        }
        wide();
    } else {
        wide();
    }
    out("|12.| Invalidita (ZTP-P)     |  Od - do                 | Stup.invalid.(ZTP-P)|"_cpv);
    out("|   | poplatníka uplatněná   |--------------------------|---------------------|"_cpv);
    const std::string_view blankLines[3] = {"|   | jako sleva na dani     |                          |                     |"_cpv,
                                            "|   |                        |                          |                     |",
                                            "|   |                        |                          |                     |"};
    const std::string_view heads[3] = {"|   | pro srážku zál.na daň  |"_cpv, "|   |                        |",
                                       "|   |                        |"};
    const std::string_view kinds[3] = {"| částečná invalidita |"_cpv, "| plná invalidita     |"_cpv,
                                       "| držitel ZTP-P       |"_cpv};
    for (int i = 0; i < 3; ++i) {
        // A kind of invalidity without any sum keeps its blank line, so the form has the same
        // height for everyone.
        if (v.Sum(284 + i) == 0) {
            out(blankLines[i]);
            continue;
        }
        // The column has 26 places. A full year's list of 27 characters loses just its closing
        // comma.
        const std::string months =
            CertPadded(CertMonthList(v.invalidity[static_cast<std::size_t>(i)], v.firstMonth), 26).substr(0, 26);
        out(std::string(heads[i]) + months + std::string(kinds[i]));
    }
    wide();
    // The amounts and dates of row 13 stay blank for the hand.
    static const std::string blankAmount(4, ' '), blankDate(7, ' ');
    // Static, so the four fixed lines are put together once and serve all later certificates.
    static const std::string row13[4] = {
        "|   | Přepl.daně z r.vyúčt.zál.($38ch o.5 zák.)ve výši: "_cp + blankAmount + " Kč vr.dne:"_cp + blankDate + "|",
        "|   | Doplatek ze zúčtování ($35d o.8 zák.)ve výši:     "_cp + blankAmount + " Kč vr.dne:"_cp + blankDate + "|",
        "|   | z toho  přeplatek daně ve výši :                  "_cp + blankAmount + " Kč               |"_cp,
        "|   |        dopl.daň.bonusu ve výši :                  "_cp + blankAmount + " Kč               |"_cp};
    out("|13.| Roční zúčt.záloh a daň.zvýhodnění nebylo - bylo prov.s tímto výsledkem  |"_cpv);
    for (const std::string& line : row13) out(line);
    out("|   | V rámci roč.zúčt.záloh byl základ daně snížen o přísp.poplatníka na     |"_cpv);
    out("|   | penzijní připojištění se stát.přísp.         ve výši ........... Kč     |"_cpv);
    out("|   | doplňkové penzijní spoření                   ve výši ........... Kč     |"_cpv);
    out("|   | penzijní pojištění u instituce penzij.poj.   ve výši ........... Kč     |"_cpv);
    out("|   | soukromé životní pojištění                   ve výši ........... Kč     |"_cpv);
    out("|   | dlouhodobý investiční produkt                ve výši ........... Kč     |"_cpv);
    wide();
    amountRow("|14.| Úhrn poj.dle $38j o.10zák.,které je povinen platit daň.ner.| "_cpv, "##########", row[14], " |");
    const tCompany& f = c.company;
    out(kCertDashes);
    out("Toto potvrzení nahrazuje potvrzení vydané dne:...........................      "_cpv);
    out(CertCut("Jméno a adresa plátce:                       Vyhotovil : "_cp + f.accountant.str(), 75));
    out(CertCut("     " + f.companyName.str(), 35));
    // The cuts work from the inside out: 35 characters for the street, 62 with the 27 of the
    // telephone caption, 77 for the line, which leaves 15 for the number.
    out(CertCut(CertCut(CertCut("     " + f.street.str(), 35) + "          Číslo telefonu : "_cp, 62) +
                            f.phone.str(),
                        77));
    out(CertCut(CertCut("     " + f.postCode.str(), 10) + " " + f.town.str(), 41));
    out("                                             Dne : " + c.todayLong);
    out("DIČ plátce : "_cp + UpperCz(f.dic.view()) + "                  Podpis a razítko plátce"_cp);
}

std::vector<std::string> CertificateLines(const tCertificateValues& v, const tEmployee& e,
                                          const tCertificatePrintContext& c, int page) {
    std::vector<std::string> lines;
    // Each line is copied into a string of its own, as the view passed in does not outlast the
    // call.
    WriteCertificateLines(v, e, c, page, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// Lays out up to 100 entries in two columns, read downwards: entry i stands left of entry i + 50.
// Missing entries become 36 blanks, so a page has its 50 rows even with a single name.
std::vector<std::string> CertificateIndexPage(const std::vector<std::string>& entries, int page) {
    std::vector<std::string> l;
    l.push_back(std::string(1, kReportFormFeed));
    l.push_back("");
    l.push_back(ReportTitleLine(page, HeaderDate::kNoBlank, 32));
    l.push_back(std::string(80, ' '));
    l.push_back(std::string(30, ' ') + "R E J S T Ř Í K"_cp);
    l.push_back("");
    l.push_back("Os.č. Jméno                     List   Os.č. Jméno                     List"_cp);
    const auto entry = [&entries](std::size_t i) { return i < entries.size() ? entries[i] : std::string(36, ' '); };
    for (std::size_t i = 0; i < 50; ++i) l.push_back(entry(i) + "   " + entry(i + 50));
    return l;
}

// Sorts the index file, writes it back in the new order and prints it. `page` comes in as the last
// page used and goes out as the last one printed.
Status PrintCertificateIndex(const std::string& indexPath, int& page, std::int32_t recordLimit) {
    std::vector<tCertificateIndexEntry> printed;
    if (Status s = ReadRecords(indexPath, printed); !s) return s;
    const auto& t = ReportCollation();
    // By the name without diacritics, upper-cased and filled with blanks to
    // its 25 places, then by the page.
    const auto less = [&t](const char* a, const char* b) {
        const auto* x = reinterpret_cast<const unsigned char*>(a);
        const auto* y = reinterpret_cast<const unsigned char*>(b);
        // The record starts with the length byte of the name and its characters follow from 1 on.
        // Places behind the length compare as blanks, so a name with trailing blanks equals the
        // same name without them.
        const std::size_t nx = std::min<std::size_t>(x[0], 25), ny = std::min<std::size_t>(y[0], 25);
        for (std::size_t i = 1; i <= 25; ++i) {
            const unsigned char cx = i <= nx ? t[x[i]] : ' ', cy = i <= ny ? t[y[i]] : ' ';
            if (cx != cy) return cx < cy;
        }
        std::int32_t pa = 0, pb = 0;
        // The page is copied out because the sort passes plain bytes, which need not be aligned
        // for an integer.
        std::memcpy(&pa, a + offsetof(tCertificateIndexEntry, page), sizeof pa);
        std::memcpy(&pb, b + offsetof(tCertificateIndexEntry, page), sizeof pb);
        return pa < pb;
    };
    std::vector<tCertificateIndexEntry> sorted;
    sorted.reserve(printed.size());
    SortParams params;
    params.recordSize = sizeof(tCertificateIndexEntry);
    // Entries with the same name and page keep the order in which they were written.
    params.equalKeys = EqualKeys::FirstAddedFirst;
    params.recordLimit = recordLimit;
    const SortResult result = SortRecords(
        params, [&](tSrtRecord& s) { for (const tCertificateIndexEntry& r : printed) s.Add(&r); }, less,
        [&](tSrtRecord& s) {
            tCertificateIndexEntry r{};
            while (s.Next(&r)) sorted.push_back(r);
        });
    // A failed sort returns before the file is replaced, so the unsorted index stays as it was.
    if (!result.ok()) return Status::Failed(result.message);
    if (Status s = ReplaceWhole(indexPath, BytesOf(sorted)); !s) return s;
    std::vector<std::string> entries;
    const auto printPage = [&] {
        ++page;
        for (const std::string& line : CertificateIndexPage(entries, page)) ReportLine(line);
        entries.clear();
    };
    for (const tCertificateIndexEntry& r : sorted) {
        // A full page is printed when the next entry arrives, not when the hundredth is added.
        // Exactly 100 entries thus give one page and no empty second one; 250 give pages of 100,
        // 100 and 50.
        if (entries.size() == 100) printPage();
        // 5 for the number, a blank, 25 for the name, a blank and 4 for the page make the 36
        // places of a column.
        entries.push_back(
            CertCut(CertPadded(r.personalNo.str(), 5) + " " + CertPadded(r.name.str(), 25) + " " +
                        FormatNumOf("####", r.page),
                    36));
    }
    // Prints the last page, full or not. An empty index prints nothing and leaves `page`
    // unchanged.
    if (!entries.empty()) printPage();
    return {};
}

}  // namespace zido

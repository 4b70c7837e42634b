#include "reports/MZOPIS51.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "reports/MZOPIS.h"
#include "reports/ReportSteps.h"
#include "services/common/filesort.h"
#include "services/common/legalyears.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr int kCentreWidth = 132, kCentreTitleGap = 71;
// The rule under a page's columns.
constexpr char kCentreRule[] =
    "===================================================================================================="
    "================================";
static_assert(sizeof kCentreRule == kCentreWidth + 1);

std::string CentrePadded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

int HoursKeyOfCentreListing(int wageType) {
    switch (wageType) {
    case 3: return 22;
    case 20: return 23;
    case 35: return 24;
    default: return 2;
    }
}

// The sort record of the listing: its key, the number of the line's
// person among the people of the listing, then what it prints of the
// line. The key orders
// as the listing's text of cost centre (5), year ("@@@@"), month ("##"),
// first day (2) and personal number (5), with the month's text given by
// its rank among the texts of the period's months (3 bytes, high first),
// so that the sort orders most records by the leading bytes of the key
// alone. The person (and the printed name) is looked up where the lines
// come by person, as the month files hold them, not in the order of the
// listing, where the person changes line by line.
constexpr std::size_t kCentreKeyLength = 15, kCentreNameWidth = 15;
// The room of the detail line's CSV copy (it has 147 characters), and the
// blanks both lines are laid over.
constexpr std::size_t kCentreCsvRoom = 256;
constexpr std::array<char, kCentreCsvRoom> kCentreLineBlanks = [] {
    std::array<char, kCentreCsvRoom> blanks{};
    blanks.fill(' ');
    return blanks;
}();
static_assert(kCentreWidth <= kCentreCsvRoom);
#pragma pack(push, 1)
struct tCentreListingRow {
    PStr<kCentreKeyLength> key;
    std::uint32_t person;
    // Only what the listing prints and sums of the line (the personal
    // number is printed from the key): 120 bytes a record in place of 191
    // with the whole line, so that the sort moves and spills less. The
    // fields from the days key to the pairs lie as in the line.
    std::uint16_t wageType, daysKey;
    Real48 days;
    std::uint16_t hoursKey;
    Real48 hours, rate, quantity, percent;
    tWagePair pairs[8];
};
#pragma pack(pop)
static_assert(sizeof(tCentreListingRow) == 120);
constexpr std::size_t kCentreCopiedFrom = offsetof(tWageLine, daysKey),
                      kCentreCopiedSize = offsetof(tWageLine, pairs) + sizeof(tWageLine::pairs) - kCentreCopiedFrom;
static_assert(offsetof(tCentreListingRow, pairs) + sizeof(tCentreListingRow::pairs) -
                      offsetof(tCentreListingRow, daysKey) ==
                  kCentreCopiedSize &&
              offsetof(tCentreListingRow, percent) - offsetof(tCentreListingRow, daysKey) ==
                  offsetof(tWageLine, percent) - kCentreCopiedFrom);

// A part of the record's key: the text cut or padded with blanks to its
// width (mostly of its width already: copied whole at once).
template <std::size_t Width>
void CentreKeyPart(char* to, std::string_view text) {
    if (text.size() >= Width) {
        std::memcpy(to, text.data(), Width);
        return;
    }
    std::memcpy(to, text.data(), text.size());
    std::memset(to + text.size(), ' ', Width - text.size());
}

// The fields the listing prints and sums, from a line to its record: the
// wage type, and the days key to the pairs at once.
void CopyCentreListingFields(const tWageLine& from, tCentreListingRow& to) {
    to.wageType = from.wageType;
    std::memcpy(reinterpret_cast<char*>(&to) + offsetof(tCentreListingRow, daysKey),
                reinterpret_cast<const char*>(&from) + kCentreCopiedFrom, kCentreCopiedSize);
}

// The people of the listing by the upper-cased personal number, each with
// the name as the lines print it.
class CentreListingPeople {
public:
    explicit CentreListingPeople(EmployeeLookup& employees) : employees_(employees) {}
    std::uint32_t Of(std::string_view personalNo) {
        const auto [at, added] = numbers_.try_emplace(UpperCz(personalNo), static_cast<std::uint32_t>(names_.size()));
        if (added) {
            std::string name;
            if (const tEmployee* e = employees_.Find(at->first)) name = e->name.view().substr(0, kCentreNameWidth);
            name.resize(kCentreNameWidth, ' ');
            names_.push_back(std::move(name));
        }
        return at->second;
    }
    const std::string& Name(std::uint32_t person) const { return names_[person]; }

private:
    EmployeeLookup& employees_;
    std::unordered_map<std::string, std::uint32_t> numbers_;
    std::vector<std::string> names_;
};

// The texts of the period's months in the key, in their order; a month is
// its rank among them.
class CentreMonthRanks {
public:
    explicit CentreMonthRanks(const tListingPeriod& period) {
        for (const auto& [year, month] : ListingMonths(period))
            texts_.push_back(FormatNumZero("@@@@", Real48(year)) + FormatNumOf("##", month));
        std::sort(texts_.begin(), texts_.end());
        texts_.erase(std::unique(texts_.begin(), texts_.end()), texts_.end());
    }
    std::uint32_t Rank(int year, int month) const {
        const std::string text = FormatNumZero("@@@@", Real48(year)) + FormatNumOf("##", month);
        return static_cast<std::uint32_t>(std::lower_bound(texts_.begin(), texts_.end(), text) - texts_.begin());
    }
    // "MM/RR" of the month of a rank.
    std::string Printed(std::uint32_t rank) const {
        const std::string& t = texts_[rank];
        return t.substr(4, 2) + "/" + t.substr(2, 2);
    }

private:
    std::vector<std::string> texts_;
};

// The detail line and its CSV copy have fixed columns: the personal
// number (5), the name (15), the wage type (2) and the month "MM/RR" (5),
// each followed by a blank (a semicolon in the copy), then the numbers,
// each after a semicolon in the copy. The masks of the numbers in the line
// and in the copy: the same, or with a comma for the point; the copy's
// rate has three integer places more and two decimals where the line's
// whole rate has none.
enum CentreColumn : std::size_t {
    kCentreDays,
    kCentreHours,
    kCentreRate,
    kCentreQuantity,
    kCentrePercent,
    kCentreFirstAmount,
    kCentreSmallAmount = kCentreFirstAmount + 5,
    kCentreKey = kCentreSmallAmount + 2,
    kCentreOtherAmount,
    kCentreTotal,
    kCentreColumns
};
struct CentreColumnMasks {
    std::string_view line, csv;
};
constexpr std::array<CentreColumnMasks, kCentreColumns> kCentreColumnMasks = {{
    {"###.#-", "###,#-"},
    {"###.##-", "###,##-"},
    {"#####.##-", "########,##-"},
    {"####.#-", "####,#-"},
    {"###-", "###-"},
    {"######-", "######-"},
    {"######-", "######-"},
    {"######-", "######-"},
    {"######-", "######-"},
    {"######-", "######-"},
    {"#####-", "#####-"},
    {"#####-", "#####-"},
    {"###", "###"},
    {"######-", "######-"},
    {"########-", "########-"},
}};
// The line's mask of a whole rate above 999, as wide as the rate's.
constexpr std::string_view kCentreWholeRateMask = "########-";
static_assert(kCentreWholeRateMask.size() == kCentreColumnMasks[kCentreRate].line.size());
// The copy's end of a whole rate after its digits: its decimals and sign place.
constexpr std::string_view kCentreWholeRateEnd = ",00 ";
static_assert(kCentreWholeRateMask.size() - 1 + kCentreWholeRateEnd.size() ==
              kCentreColumnMasks[kCentreRate].csv.size());
constexpr std::size_t kCentrePersonAt = 0, kCentreNameAt = 6, kCentreTypeAt = 22, kCentreMonthAt = 25,
                      kCentreNumbersAt = 31;

// Where each number stands in the line and in the copy, and where the
// line's mask has its point (npos: none).
struct CentreColumnPlace {
    std::size_t line, csv, point;
};
constexpr std::array<CentreColumnPlace, kCentreColumns> kCentreColumnPlaces = [] {
    std::array<CentreColumnPlace, kCentreColumns> places{};
    std::size_t line = kCentreNumbersAt, csv = kCentreNumbersAt;
    for (std::size_t c = 0; c < kCentreColumns; ++c) {
        places[c] = {line, csv, kCentreColumnMasks[c].line.find('.')};
        line += kCentreColumnMasks[c].line.size();
        csv += kCentreColumnMasks[c].csv.size() + 1;
    }
    return places;
}();
constexpr std::size_t kCentreLineLength =
    kCentreColumnPlaces[kCentreTotal].line + kCentreColumnMasks[kCentreTotal].line.size();
constexpr std::size_t kCentreCsvLength =
    kCentreColumnPlaces[kCentreTotal].csv + kCentreColumnMasks[kCentreTotal].csv.size();
static_assert(kCentreLineLength <= kCentreWidth && kCentreCsvLength <= kCentreCsvRoom);

// The copy's line with every column blank: the semicolons alone.
constexpr std::array<char, kCentreCsvLength> kCentreCsvBlanks = [] {
    std::array<char, kCentreCsvLength> blanks{};
    blanks.fill(' ');
    for (const std::size_t at : {kCentreNameAt, kCentreTypeAt, kCentreMonthAt}) blanks[at - 1] = ';';
    for (const CentreColumnPlace& place : kCentreColumnPlaces) blanks[place.csv - 1] = ';';
    return blanks;
}();

// The masks of the detail line's columns, read once.
struct CentreDetailMasks {
    CentreDetailMasks() {
        for (const CentreColumnMasks& masks : kCentreColumnMasks) {
            line.emplace_back(masks.line);
            csv.emplace_back(masks.csv);
        }
    }
    std::vector<ColumnMask> line, csv;
    ColumnMask type{"##"}, wholeRate{kCentreWholeRateMask};
};

class CentrePass {
public:
    CentrePass(const tListingPeriod& period, const tReportContext& context, const tEstimateRates& rates,
               const CentreMonthRanks& months, const CentreListingPeople& people, std::string missing, bool everything)
        : period_(period), context_(context), rates_(rates), months_(months), people_(people),
          missing_(std::move(missing)), everything_(everything) {
        centre_.assign(kListingKeys, 0);
        overall_.assign(kListingKeys, 0);
        for (std::size_t t = 0; t < kTypeTexts; ++t) masks_.type.Write(typeTexts_.data() + 2 * t, Real48(t));
    }

    void Run(tSrtRecord& sort) {
        bool first = true;
        while (const char* record = sort.NextInPlace()) {
            const auto& r = *reinterpret_cast<const tCentreListingRow*>(record);
            const std::string_view key = r.key.view();
            const std::string_view centre = key.substr(0, 5);
            if (first) {
                first = false;
                centreCode_ = centre;
            }
            if (centre != centreCode_) CentreRecapitulation(centre);
            if (page_ == 0 || lines_ > pageLength_) PageHeader();
            if (everything_) Detail(r, key, people_.Name(r.person));
            AddToKeyTable(centre_, r.daysKey, r.days, HoursKeyOfCentreListing(r.wageType), r.hours, r.pairs);
        }
        if (first) return;
        CentreRecapitulation(centreCode_);
        Overall();
    }
    bool Printed() const { return printed_; }

private:
    void NewPage() {
        ++page_;
        printed_ = true;
        ReportLine(std::string_view(&kReportFormFeed, 1));
        ReportLine("");
        ReportLine("");
        // The title of the run's date (the same on every page of the
        // report), made once, and the page's number.
        if (titleStart_.empty()) titleStart_ = ReportTitleStart(HeaderDate::kNoBlank, kCentreTitleGap);
        title_.assign(titleStart_);
        title_ += IntToStrWidth(page_, 4);
        ReportLine(title_);
        ReportLine(std::string_view(kCentreLineBlanks.data(), 100));  // a line of blanks
        lines_ = 8;
    }

    // The lines under the title of a page of the listing, made once.
    void PageHeader() {
        if (!everything_) return;
        NewPage();
        if (headerLines_.empty())
            headerLines_ = {std::string(20, ' ') + "OPIS HRUBÝCH MEZD DLE VYKÁZANÝCH STŘEDISEK za měsíce : "_cp +
                                period_.Text(),
                            "",
                            "Os.č. Jméno           TM MM/RR   Dny Hodiny  Sazba    Množ. %Pr "_cp +
                                "ZáklMz Prémie Os.př. Přípl. Dovol. Nemoc Náhr. KL.:ostat.  Celkem"_cp};
        for (const std::string& line : headerLines_) ReportLine(line);
        if (page_ == 1)
            ReportCsvLine("Os.č. ;Jméno           ;TM ;MM/RR   ;Dny ;Hodiny  ;Sazba    ;Množ. ;%Pr ;ZáklMz ;Prémie ;"_cp
                          "Os.př. ;Přípl. ;Dovol. ;Nemoc ;Náhr. ;KL.;ostat.  ;Celkem"_cp);
        ReportLine(std::string_view(kCentreRule, kCentreWidth));
    }

    // The line and its CSV copy, put together where the report collects
    // them, over blanks at once: a column whose value shows as blanks (most
    // of a line's amounts are zero) is passed over. A number of both lines
    // is written once, in the line, and copied into the CSV line once the
    // line is done: its characters, read back at once after they were
    // written one by one, would have to wait for them. The numbers come
    // from the sort's record, read where the sort holds it.
    void Detail(const tCentreListingRow& r, std::string_view key, std::string_view name) {
        if (const std::uint32_t rank = RankOf(key); rank != rank_ || mmrr_.empty()) {
            rank_ = rank;
            mmrr_ = months_.Printed(rank);
        }
        const CentreDetailMasks& m = masks_;
        const long double rate = static_cast<long double>(r.rate);
        const bool wholeRate = rate > 999 && std::floor(rate) == rate;
        char* const line = ReportLineRoom(kCentreWidth);
        char* const csv = ReportCsvRoom(kCentreCsvRoom);
        std::memcpy(line, kCentreLineBlanks.data(), kCentreWidth);
        std::memcpy(csv, kCentreCsvBlanks.data(), kCentreCsvLength);
        const auto both = [line, csv](std::size_t at, std::string_view text) __attribute__((always_inline)) {
            CopyChars(line + at, text.data(), text.size());
            CopyChars(csv + at, text.data(), text.size());
        };
        // The personal number as the key holds it, cut or padded to 5.
        both(kCentrePersonAt, key.substr(10, 5));
        both(kCentreNameAt, name.substr(0, kCentreNameWidth));
        if (r.wageType < kTypeTexts) {
            both(kCentreTypeAt, std::string_view(typeTexts_.data() + 2 * r.wageType, 2));
        } else {
            m.type.Write(line + kCentreTypeAt, Real48(r.wageType));
            CopyChars(csv + kCentreTypeAt, line + kCentreTypeAt, m.type.size());
        }
        both(kCentreMonthAt, mmrr_);
        // The columns whose number the CSV line takes from the line.
        std::array<CentreColumn, kCentreColumns> copies;
        std::size_t copied = 0;
        const auto number = [&m, line](std::size_t c, const Real48& v) __attribute__((always_inline)) {
            return m.line[c].WriteOverBlanks(line + kCentreColumnPlaces[c].line, v);
        };
        // A number of decimals: a value not below zero is written in the
        // CSV line as in the line, with a comma for the point; a negative
        // one is written there through its own mask, as the clean-up of a
        // negative zero looks for the point.
        for (const auto& [c, v] : {std::pair{kCentreDays, &r.days}, std::pair{kCentreHours, &r.hours},
                                   std::pair{kCentreQuantity, &r.quantity}}) {
            if (v->IsNegative()) {
                m.line[c].Write(line + kCentreColumnPlaces[c].line, *v);
                m.csv[c].Write(csv + kCentreColumnPlaces[c].csv, *v);
            } else if (number(c, *v)) {
                copies[copied++] = c;
            }
        }
        // A rate not below zero that the line's mask holds is the line's
        // text in the CSV line too: after its three more places, blank, or
        // (a whole rate) before ",00" and the sign place.
        const CentreColumnPlace& ratePlace = kCentreColumnPlaces[kCentreRate];
        const bool rateWritten = (wholeRate ? m.wholeRate : m.line[kCentreRate])
                                     .WriteOverBlanks(line + ratePlace.line, r.rate);
        const bool rateCopied = rate >= 0 && rate < (wholeRate ? 1e8L : 99999.0L);
        if (!rateCopied) m.csv[kCentreRate].WriteOverBlanks(csv + ratePlace.csv, r.rate);
        if (number(kCentrePercent, r.percent)) copies[copied++] = kCentrePercent;
        for (std::size_t i = 0; i < 7; ++i)
            if (number(kCentreFirstAmount + i, r.pairs[i].amount))
                copies[copied++] = static_cast<CentreColumn>(kCentreFirstAmount + i);
        if (r.pairs[7].key != 0 && number(kCentreKey, Real48::FromDouble(r.pairs[7].key)))
            copies[copied++] = kCentreKey;
        if (number(kCentreOtherAmount, r.pairs[7].amount)) copies[copied++] = kCentreOtherAmount;
        if (number(kCentreTotal, Real48(ListingLineTotal(r.pairs)))) copies[copied++] = kCentreTotal;
        for (std::size_t i = 0; i < copied; ++i) {
            const CentreColumnPlace& place = kCentreColumnPlaces[copies[i]];
            char* const to = csv + place.csv;
            CopyChars(to, line + place.line, kCentreColumnMasks[copies[i]].line.size());
            // The point of a value written (not of a blanked one).
            if (place.point != std::string_view::npos && to[place.point] == '.') to[place.point] = ',';
        }
        if (rateCopied && wholeRate) {
            constexpr std::size_t digits = kCentreWholeRateMask.size() - 1;
            CopyChars(csv + ratePlace.csv, line + ratePlace.line, digits);
            std::memcpy(csv + ratePlace.csv + digits, kCentreWholeRateEnd.data(), kCentreWholeRateEnd.size());
        } else if (rateCopied && rateWritten) {
            constexpr std::size_t more =
                kCentreColumnMasks[kCentreRate].csv.size() - kCentreColumnMasks[kCentreRate].line.size();
            char* const to = csv + ratePlace.csv + more;
            CopyChars(to, line + ratePlace.line, kCentreColumnMasks[kCentreRate].line.size());
            if (to[ratePlace.point] == '.') to[ratePlace.point] = ',';
        }
        ReportLineWritten(line + kCentreLineLength);
        ReportCsvWritten(csv + kCentreCsvLength);
        ++lines_;
    }

    static std::uint32_t RankOf(std::string_view key) {
        const auto byte = [key](std::size_t at) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(key[at]));
        };
        return byte(5) << 16 | byte(6) << 8 | byte(7);
    }

    void KeyLines(const tKeyTable& table) {
        ReportLine("Klíč                                Hodnota"_cp);
        ReportLine(std::string(62, '='));
        for (int k = 1; k <= 400; ++k) {
            const long double v = table[static_cast<std::size_t>(k)];
            if (v == 0) continue;
            ReportLine(FormatNumOf("###", k) + ": " + CentrePadded(context_.keyNames[static_cast<std::size_t>(k)], 24) +
                       FormatNumOf("### ### ###.##-", v) + (k >= 300 ? std::string(kEstimateMark) : std::string()));
        }
    }

    void CentreRecapitulation(std::string_view nextCentre) {
        NewPage();
        ReportLine(std::string(20, ' ') + "REKAPITULACE HRUBÝCH MEZD ZA STŘEDISKO "_cp + centreCode_);
        ReportLine(std::string(20, ' ') + "měsíce : "_cp + period_.Text());
        // The estimate of the insurance from the keys of the bases, at the
        // rates of the period's last month, each part rounded up.
        long double social = 0, health = 0;
        for (int k = 101; k <= 400; ++k) {
            if (k == 301 || k == 302) continue;
            const long double v = centre_[static_cast<std::size_t>(k)];
            if (context_.keyInSocialBase[static_cast<std::size_t>(k)]) social += v;
            if (context_.keyInHealthBase[static_cast<std::size_t>(k)]) health += v;
        }
        centre_[301] += social;
        centre_[302] += health;
        centre_[310] = CeilCrowns(centre_[301] * rates_.employeeSocial);
        centre_[311] = CeilCrowns(centre_[301] * rates_.employerSocial);
        const long double levy = CeilCrowns(centre_[302] * rates_.health);
        centre_[313] = CeilCrowns(levy / 3);
        centre_[314] = levy - centre_[313];
        KeyLines(centre_);
        for (int k = 0; k < kListingKeys; ++k) {
            overall_[static_cast<std::size_t>(k)] += centre_[static_cast<std::size_t>(k)];
            centre_[static_cast<std::size_t>(k)] = 0;
        }
        centreCode_ = nextCentre;
        lines_ = 100;
    }

    void Overall() {
        NewPage();
        ReportLine(std::string(20, ' ') + "REKAPITULACE HRUBÝCH MEZD za měsíce : "_cp + period_.Text());
        for (const std::string& m : MissingMonthLines(missing_)) ReportLine(m);
        overall_[302] += overall_[304];
        overall_[304] = 0;
        KeyLines(overall_);
    }

    const tListingPeriod& period_;
    const tReportContext& context_;
    tEstimateRates rates_;
    const CentreMonthRanks& months_;
    const CentreListingPeople& people_;
    std::string missing_;
    bool everything_;
    bool printed_ = false;
    int page_ = 0, lines_ = 0;
    const int pageLength_ = ReportPageLength();  // the station's, the same for the whole run
    std::string titleStart_, title_;
    std::vector<std::string> headerLines_;
    std::string centreCode_;
    std::uint32_t rank_ = 0;
    std::string mmrr_;
    const CentreDetailMasks masks_;
    // The wage type's column of each type below 100 (all of them are),
    // written once.
    static constexpr std::size_t kTypeTexts = 100;
    std::array<char, 2 * kTypeTexts> typeTexts_{};
    tKeyTable centre_, overall_;
};

}  // namespace

Result<tEstimateRates> EstimateRatesOf(const tListingPeriod& period, long double companySicknessRate) {
    const Result<const LegalYears*> table = DeliveredLegalYears();
    if (!table) return Status::Failed(table.error());
    const LegalYears& t = **table;
    const std::vector<std::pair<int, int>> months = ListingMonths(period);
    int year = StrToIntLoose(period.to.size() >= 6 ? period.to.substr(2, 4) : std::string());
    int month = 12;
    if (!months.empty()) {
        year = months.back().first;
        month = months.back().second;
    }
    if (month < 1 || month > 12) month = 12;
    tEstimateRates r;
    r.employeeSocial = t.Value("employeeSocialRate", year, month);
    r.employerSocial = t.Value("employerSocialRate", year, month);
    if (const double sick = t.Value("employerSocialRateSick", year, month); sick > 0 && companySicknessRate > 3)
        r.employerSocial = sick;
    r.health = t.Value("healthRate", year, month);
    return r;
}

Status WriteCentreListing(const tListingPeriod& period, const tReportContext& context, const tEstimateRates& rates,
                          const std::function<int()>& printVariant) {
    EmployeeLookup employees;
    if (Status s = employees.Open("pr2000.dta"); !s) return s;
    std::string missing;
    Status read;
    OpenReport(kCentreListingReport, kCentreWidth);
    SortParams params;
    params.recordSize = sizeof(tCentreListingRow);
    params.equalKeys = EqualKeys::FirstAddedFirst;
    // A month's lines come by person: those of one cost centre, month and
    // day (the key's first 10 bytes) in the order of their personal numbers.
    params.orderedWithin = 10;
    const CentreMonthRanks months(period);
    CentreListingPeople people(employees);
    bool any = false;
    const SortResult sorted = SortRecords(
        params,
        [&](tSrtRecord& sort) {
            // The key is put together where the record holds it.
            tCentreListingRow r{};
            r.key.len = kCentreKeyLength;
            char* const key = r.key.data;
            int year = 0, month = 0;
            // The personal number of the last line, as the line holds it
            // (its bytes: the same bytes are the same number).
            PStr<5> person;
            bool named = false;
            read = ReadListingMonths(period, MonthInProgressOf(context), missing, [&](int y, int m, tWageLine& l) {
                if (!any || y != year || m != month) {
                    year = y;
                    month = m;
                    const std::uint32_t rank = months.Rank(y, m);
                    key[5] = static_cast<char>(rank >> 16);
                    key[6] = static_cast<char>(rank >> 8);
                    key[7] = static_cast<char>(rank);
                }
                CentreKeyPart<5>(key, l.costCentre.view());
                CentreKeyPart<2>(key + 8, l.fromToDays.view());
                CentreKeyPart<5>(key + 10, l.personalNo.view());
                if (!named || std::memcmp(&l.personalNo, &person, sizeof person) != 0) {
                    named = true;
                    std::memcpy(&person, &l.personalNo, sizeof person);
                    r.person = people.Of(person.view());
                }
                CopyCentreListingFields(l, r);
                sort.Add(&r);
                any = true;
            });
        },
        LessByText(offsetof(tCentreListingRow, key), kCentreKeyLength),
        [&](tSrtRecord& sort) {
            if (!read || !any) return;
            // Nothing selected: the variant is not asked.
            const bool everything = printVariant() != 2;
            CentrePass pass(period, context, rates, months, people, missing, everything);
            pass.Run(sort);
            any = pass.Printed();
        });
    if (read && sorted.ok() && !any) {
        ReportLine(std::string(1, kReportFormFeed));
        ReportLine("");
        ReportLine("");
        ReportLine(ReportTitleLine(1, HeaderDate::kNoBlank, kCentreTitleGap));
        ReportLine(std::string(100, ' '));
        ReportLine(std::string(20, ' ') + "OPIS HRUBÝCH MEZD DLE VYKÁZANÝCH STŘEDISEK za měsíce : "_cp + period.Text());
        ReportLine("");
        ReportLine(kNoWagesListed);
    }
    CloseReport();
    if (!read) return read;
    if (!sorted.ok()) return Status::Failed(sorted.message);
    return {};
}

void TfMZOPIS51::delej() {
    tListingPeriod period;
    if (!AskListingPeriod(period)) return;
    const tReportContext& context = fMZOPIS().Context();
    const Result<tEstimateRates> rates = EstimateRatesOf(period, context.sicknessLevyRate);
    if (!rates) {
        ShowMessage(rates.error());
        return;
    }
    const Status done = WriteCentreListing(period, context, *rates, [] {
        return ChooseFromList(10, 10, NoHelp, {"Všechno"_cp, "Jen součty"_cp}, "Varianta tisku");
    });
    if (!done) {
        ShowMessage(done.error());
        return;
    }
    ShowReport(kCentreListingReport);
}

TfMZOPIS51& fMZOPIS51() {
    static TfMZOPIS51 window;
    return window;
}

}  // namespace zido

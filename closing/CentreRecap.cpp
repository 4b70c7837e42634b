#include "closing/CentreRecap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "closing/AccidentInsurance.h"
#include "closing/ClosingFiles.h"
#include "closing/MonthClosing.h"
#include "closing/PremiumOverview.h"
#include "closing/TaxLevies.h"
#include "net/SheetLine.h"
#include "payments/Levies.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/filesort.h"
#include "services/common/jobstore.h"
#include "services/common/legalyears.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/InsuranceCosts.h"

namespace zido {

namespace {

constexpr std::string_view kAmountMask = "### ### ###.##-";

int g_recapWrites = 0;

constexpr int kWorkKeys[] = {89, 90, 91};

// The amount's mask, read once.
const ColumnMask& RecapAmountColumn() {
    static const ColumnMask column(kAmountMask);
    return column;
}

// FormatNum(kAmountMask, value) written at the end of the line.
void AppendRecapAmount(std::string& line, long double value) {
    const Real48 amount(value);
    const std::size_t at = line.size();
    line.resize(at + RecapAmountColumn().size());
    RecapAmountColumn().Write(line.data() + at, amount);
}

std::string LabelLine(std::string_view label, long double value) {
    std::string l(label);
    AppendRecapAmount(l, value);
    return l;
}

// One run of the recapitulation: the four levels' totals, the current
// groups, and what the run leaves in files.
class RecapRun {
public:
    RecapRun(const tClosingContext& c, const tRecapRates& rates, std::vector<tCentreBases>& centres, double rate)
        : c_(c), rates_(rates), centres_(centres), rate_(rate), month_(c.Month()), year_(c.Year()) {
        for (tKeyTotals& t : levels_) t.fill(0);
    }

    void Take(const tSheetLine& line) {
        // A line of the current centre closes no group (the groups above
        // are the beginnings of its number).
        if (any_ && (std::memcmp(&line.costCentre, &currentBytes_, sizeof currentBytes_) == 0 ||
                     line.costCentre.view() == current_[0])) {
            Add(line);
            return;
        }
        const std::string centre = line.costCentre.str();
        const std::string group[3] = {centre, centre.substr(0, 3), centre.substr(0, 2)};
        if (!any_) {
            any_ = true;
            for (int n = 0; n < 3; ++n) current_[n] = group[n];
        } else if (group[2] != current_[2]) {
            Close(2, group);
        } else if (group[1] != current_[1]) {
            Close(1, group);
        } else if (group[0] != current_[0]) {
            Close(0, group);
        }
        currentBytes_ = line.costCentre;
        Add(line);
    }

    // The last group and the company's total; the company's totals.
    const tKeyTotals& Finish() {
        if (any_) {
            const std::string none[3];
            Close(2, none);
        }
        return levels_[3];
    }

    void CompanyHeaderAndKeys() {
        Header(" - SOUČET ZA PODNIK"_cp, "*CELKEM*");
        KeyLines(3, 4);
    }

    std::string WorkFile(int i) const { return work_[i]; }
    int Pages() const { return page_; }

private:
    void Header(std::string_view suffix, std::string_view groupLine) {
        ++page_;
        const std::string title = FitText("MZDOVÉ LISTY ZA MĚSÍC "_cp + FormatNum("@@", month_) + "/" +
                                              FormatNum("####", year_) + std::string(suffix),
                                          60);
        ReportLine(std::string(1, kReportFormFeed));
        ReportLine("");
        // The title of the run's date, made once, and the page's number.
        if (titleStart_.empty()) titleStart_ = ReportTitleStart(HeaderDate::kNoBlank, 18);
        line_.assign(titleStart_);
        line_ += IntToStrWidth(page_, 4);
        ReportLine(line_);
        ReportLine("");
        ReportLine(Spaces(5) + CutBlanksRight(title));
        ReportLine("");
        ReportLine(groupLine);
        ReportLine("");
        ReportLine("    KLÍČ                                KČ"_cp);
        ReportLine(RepeatChar(44, '-'));
    }

    // A line of the lowest level, the keys it touches noted.
    void Add(const tSheetLine& line) {
        AddRecapLine(levels_[0], line.key, static_cast<long double>(line.amount), rates_.health);
        Keys& keys = keys_[0];
        if (keys.list.empty())
            for (int key : {401, 402, 403}) keys.Note(key);
        if (line.key >= 1 && line.key <= 400) keys.Note(line.key);
    }

    void KeyLines(int level, int keyWidth) {
        const tKeyTotals& t = levels_[level];
        Keys& keys = keys_[level];
        std::sort(keys.list.begin(), keys.list.end());
        // Each line put together in the one buffer.
        std::string& l = line_;
        for (int key : keys.list) {
            if (key > 400) break;
            if (t[key] == 0 || !IsNonZero(t[key]) || !RecapKeyPrinted(key, year_)) continue;
            // The key's number and name, put together once a run.
            std::string& label = keyWidth == 3 ? groupLabels_[static_cast<std::size_t>(key)]
                                               : companyLabels_[static_cast<std::size_t>(key)];
            if (label.empty()) label = IntToStrWidth(key, keyWidth) + ' ' + FitText(c_.keyName[key], 24);
            l.assign(label);
            AppendRecapAmount(l, t[key]);
            ReportLine(l);
        }
    }

    void Close(int level, const std::string (&group)[3]) {
        if (level > 0) Close(level - 1, group);
        static constexpr std::string_view suffix[3] = {" - SOUČET ZA STŘEDISKO"_cpv, " - SOUČET ZA PROVOZ"_cpv,
                                                       " - SOUČET ZA .****"_cpv};
        static constexpr std::string_view label[3] = {"STŘEDISKO:"_cpv, "*PROVOZ:", " .**** :"};
        tKeyTotals& t = levels_[level];
        Header(suffix[level], std::string(label[level]) + current_[level]);
        KeyLines(level, 3);
        if (level == 0) {
            for (int i = 0; i < 3; ++i) {
                const int key = kWorkKeys[i];
                if (!IsNonZero(t[key])) continue;
                tCentreAmount r{};
                r.centre = current_[0];
                r.amount = t[key];
                work_[i].append(reinterpret_cast<const char*>(&r), sizeof r);
            }
        }
        const tCentreBases* bases = nullptr;
        if (level == 0) bases = &StoreCentreBase(centres_, current_[0], month_, t[301] + t[90]);
        for (const std::string& s : InsuranceSummaryLines(t, GroupSocialInsurance(t, rates_))) ReportLine(s);
        if (bases && QuarterEnds(month_)) ReportLine(CentreQuarterLine(*bases, month_, rate_));
        // The keys not noted hold zero.
        Keys& keys = keys_[level];
        for (int key : keys.list) {
            levels_[level + 1][key] += t[key];
            keys_[level + 1].Note(key);
            t[key] = 0;
            keys.has[static_cast<std::size_t>(key)] = false;
        }
        keys.list.clear();
        current_[level] = group[level];
    }

    const tClosingContext& c_;
    const tRecapRates& rates_;
    std::vector<tCentreBases>& centres_;
    double rate_;
    int month_, year_;
    std::array<tKeyTotals, 4> levels_{};
    // The keys each level's totals may hold amounts of; the others hold
    // zero, which a group's close does not look at.
    struct Keys {
        std::array<bool, kRecapKeys> has{};
        std::vector<int> list;
        void Note(int key) {
            if (has[static_cast<std::size_t>(key)]) return;
            has[static_cast<std::size_t>(key)] = true;
            list.push_back(key);
        }
    };
    std::array<Keys, 4> keys_;
    std::string current_[3];
    // The stored bytes of a line of the current centre: equal bytes are the
    // same centre.
    decltype(tSheetLine::costCentre) currentBytes_{};
    bool any_ = false;
    int page_ = 0;
    std::string work_[3];
    std::string line_, titleStart_;
    std::array<std::string, kRecapKeys> groupLabels_, companyLabels_;
};

#pragma pack(push, 1)
// A line as the sort takes it: the text cost centre + personal number in
// front, which the sort compares, and where the line is among the month's
// lines read (the sort moves these few bytes, not the line).
struct tRecapSortRecord {
    PStr<10> key;
    std::uint32_t line;
};
#pragma pack(pop)

}  // namespace

void BeforeRecapWrite() {
    ++g_recapWrites;
    if (const auto* hook = Modules().Find(kCentreRecapWrite)) (*hook)(g_recapWrites);
}

tRecapRates RecapRatesOf(const LegalYears& law, long double employerSocialRate, int year, int month) {
    tRecapRates r;
    r.social = employerSocialRate;
    const auto own = [&](std::string_view name) {
        const long double v = law.Value(name, year, month);
        return v > 0 ? v : employerSocialRate;
    };
    r.rescuers = own("employerSocialRateRescuers");
    r.risky = own("employerSocialRateRisky");
    r.discount = law.Value("employerSocialDiscount", year, month);
    r.health = law.Value("healthRate", year, month);
    return r;
}

void AddRecapLine(tKeyTotals& t, int key, long double amount, long double healthRate) {
    if (key < 1 || key > 400) return;
    t[key] += amount;
    if (key == 302) {
        const long double health = CeilCrowns(amount * healthRate);
        t[401] += health;
        t[402] += CeilCrowns(health / 3);
    } else if (key == 303) {
        t[403] += CeilCrowns(amount * healthRate);
    }
}

long double GroupSocialInsurance(const tKeyTotals& t, const tRecapRates& r) {
    return t[310] + (t[301] - t[89] - t[93]) * r.social + t[89] * r.rescuers + t[93] * r.risky - t[92] * r.discount;
}

long double CompanySocialInsurance(const tKeyTotals& t, const tRecapRates& r) {
    return t[310] + CeilCrowns(t[89] * r.rescuers) + CeilCrowns(t[93] * r.risky) +
           CeilCrowns((t[301] - t[89] - t[93]) * r.social) - CeilCrowns(t[92] * r.discount);
}

std::vector<std::string> InsuranceSummaryLines(const tKeyTotals& t, long double s) {
    return {
        LabelLine("Celkový odvod soc. poj.                        : "_cp, s),
        LabelLine("Soc.poj.sražené pracovníkům                    : "_cp, t[310]),
        LabelLine("Soc.poj. z nákladů podniku                     : "_cp, s - t[310]),
        LabelLine("Celkový odvod zdravotního poj. - 13.5% s absen.: "_cp, t[401] + t[403]),
        LabelLine("Celkový odvod zdravotního poj. - 13.5% bez abs.: "_cp, t[401]),
        LabelLine("Zdrav.poj.sražené pracovníkům       - 4.5%     : "_cp, t[313]),
        LabelLine("Zdrav.poj.nesražené pracovníkům                : "_cp, t[402] + t[403] - t[313] - t[312]),
        LabelLine("Zdrav.poj. z nákladů podniku                   : "_cp, t[401] - t[402]),
        LabelLine("Zdrav.poj. k odvodu celkem včetně doplatků     : "_cp, t[401] + t[403] + t[339]),
    };
}

bool RecapKeyPrinted(int key, int year) {
    if (year <= 2020) return true;
    return key != 201 && key != 202 && key != 311 && key != 314 && key != 315;
}

Status PrintCentreRecap(tClosingContext& c) {
    const int month = c.Month(), year = c.Year();
    g_recapWrites = 0;
    double rate = 0;
    if (QuarterEnds(month)) rate = StrToFloatLoose(AskAccidentRate());
    if (!c.law) return Status::Failed("Chybí tabulka zákonných hodnot ROKY.TXT"_cp);
    const tRecapRates rates = RecapRatesOf(*c.law, c.employerSocialRate, year, month);

    std::vector<tCentreBases> centres;
    if (Status s = ReadCentreBases(month, centres); !s) return s;
    tCompanyBases company{};
    if (Status s = ReadCompanyBases(company); !s) return s;

    const std::string lines = DataPath(std::string(kSheetFile));
    // The lines as read (their memory not cleared first), seen in place.
    os::ReadBuffer sheetBytes;
    {
        WriteProtocol("Open ml.dta");
        ScopedDataLock lock(lines, "R");
        if (Status s = ReadRecordBytes(lines, sizeof(tSheetLine), sheetBytes); !s) return s;
        WriteProtocol("Close ml.dta");
    }
    const std::span<const tSheetLine> sheet = RecordsOfBuffer<tSheetLine>(sheetBytes);

    OpenReport(kCentreRecapReport, kCentreRecapWidth);
    RecapRun run(c, rates, centres, rate);
    SortParams params;
    params.recordSize = sizeof(tRecapSortRecord);
    params.equalKeys = EqualKeys::FirstAddedFirst;
    // The lines of an employee come together under his centre: the sort
    // puts each centre's stretches together (a centre's five characters
    // lead the key), which leaves each centre's lines in their order.
    params.groupedBy = 5;
    const SortResult sorted = SortRecords(
        params,
        [&](tSrtRecord& s) {
            tRecapSortRecord r{};
            // The upper-cased number as the line would store it.
            decltype(tSheetLine::personalNo) upper;
            std::string_view asStored;
            bool first = true;
            for (std::size_t i = 0; i < sheet.size(); ++i) {
                const tSheetLine& l = sheet[i];
                if (first || l.personalNo.view() != asStored) {
                    asStored = l.personalNo.view();
                    upper = UpperCz(asStored);
                    first = false;
                }
                const std::string_view centre = l.costCentre.view(), no = upper.view();
                char key[sizeof l.costCentre.data + sizeof upper.data];
                std::memcpy(key, centre.data(), centre.size());
                std::memcpy(key + centre.size(), no.data(), no.size());
                r.key = std::string_view(key, centre.size() + no.size());
                r.line = static_cast<std::uint32_t>(i);
                s.Add(&r);
            }
        },
        LessByText(offsetof(tRecapSortRecord, key), 10),
        [&](tSrtRecord& s) {
            while (const char* r = s.NextInPlace()) {
                std::uint32_t line;
                std::memcpy(&line, r + offsetof(tRecapSortRecord, line), sizeof line);
                run.Take(sheet[line]);
            }
        });
    // A recapitulation of part of the lines would pay the levies wrong.
    if (!sorted.ok()) {
        DropReport();
        return Status::Failed(sorted.message, sorted.status);
    }
    const tKeyTotals t = run.Finish();
    run.CompanyHeaderAndKeys();
    company.month[month - 1] = t[301];

    bool appended = false;
    WriteProtocol("Open mzodv.dta");
    if (Status s = PostTaxLevies(t, c.company, month, year, appended); !s) {
        DropReport();
        return s;
    }
    const long double social = CompanySocialInsurance(t, rates);
    for (const std::string& s : InsuranceSummaryLines(t, social)) ReportLine(s);
    CloseReport();
    JobSet("MZZP", FormatNum("#######-", t[401] - t[313]));
    JobSet("MZSP", FormatNum("#######-", social - t[310]));

    if (QuarterEnds(month)) {
        const long double premium = QuarterPremium(QuarterBase(company.month, month), rate);
        BeforeRecapWrite();
        Result<bool> posted = PostLevyAmount("ZAPO", premium, month);
        if (!posted) return posted.status();
        appended = appended || posted.value();
        OpenReport(kAccidentReport, 80);
        for (const std::string& s : AccidentProtocolLines(c.company, company, month, year, rate, premium)) ReportLine(s);
        CloseReport();
    }

    // The files of the run, each whole in the place of the earlier one.
    static constexpr std::string_view workNames[3] = {"ml89.wrk", "ml90.wrk", "ml91.wrk"};
    for (int i = 0; i < 3; ++i) {
        BeforeRecapWrite();
        if (Status s = ReplaceWhole(DataPath(std::string(workNames[i])), run.WorkFile(i)); !s) return s;
    }
    {
        const std::string path = DataPath(std::string(kCentreBasesFile));
        ScopedDataLock lock(path, "W");
        BeforeRecapWrite();
        if (Status s = ReplaceWhole(path, BytesOf(centres)); !s) return s;
    }
    {
        const std::string path = DataPath(std::string(kCompanyBasesFile));
        WriteProtocol("Open mzzapo.dta");
        ScopedDataLock lock(path, "W");
        BeforeRecapWrite();
        if (Status s = ReplaceWhole(path, std::string_view(reinterpret_cast<const char*>(&company), sizeof company)); !s)
            return s;
        WriteProtocol("Close mzzapo.dta");
    }

    tPremiumInputs premium;
    premium.totals = &t;
    premium.social = social;
    premium.month = month;
    premium.year = year;
    premium.company = c.company;
    premium.firm = fMzFma().FirmReportData;
    if (Status s = PrintPremiumOverview(premium, appended); !s) return s;

    WriteProtocol("Close mzodv.dta");
    JobSet("MZNESRAZ", "");
    // The accounts appended are put in order; so are those that a run
    // killed before its sort appended, which this run found unsorted.
    (void)appended;
    BeforeRecapWrite();
    if (Status s = SortLevies(); !s) return s;
    return Status{};
}

}  // namespace zido

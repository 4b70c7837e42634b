#include "social/SocialInsuranceItems.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "closing/ClosingFiles.h"
#include "gross/GrossPeriod.h"
#include "services/common/dates.h"
#include "services/common/journal.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "social/AgreementInsurance.h"

namespace zido {

namespace {

constexpr std::string_view kHoursMask = "#######.#";
constexpr std::string_view kGrossMask = "#########@";
// The keys of the work file that tell which item file the list wrote.
constexpr std::string_view kPeriodKey = "OBDOBI";
constexpr std::string_view kWrittenKey = "ZAPSANO";
// The value kept for an item that was not there before the list (a key
// file leaves out a key without a value).
constexpr std::string_view kNoItem = "-";
// An amount is there when it exceeds these.
constexpr long double kPresent = 0.9L, kSome = 0.1L;

std::string F(std::string_view mask, long double v) { return FormatNumOf(mask, v); }

// The number of an item ID: its digits, anything else passed over.
std::uint32_t IdNumber(std::string_view element) {
    std::uint32_t n = 0;
    for (char c : element)
        if (c >= '0' && c <= '9') n = n * 10 + static_cast<std::uint32_t>(c - '0');
    return n;
}
std::string F9(long double v) { return F("#########", v); }

std::string Iso(std::string_view ddmmyyyy) {
    std::string iso;
    iso.reserve(10);
    iso.append(ddmmyyyy.substr(4, 4)).append("-").append(ddmmyyyy.substr(2, 2)).append("-");
    return iso.append(ddmmyyyy.substr(0, 2));
}

// YYYYMM of a date DDMMYYYY, compared without a text of its own.
struct tYearMonth {
    char text[6];
    std::string_view view() const { return {text, sizeof text}; }
};
tYearMonth YearMonthOf(std::string_view ddmmyyyy) {
    tYearMonth ym;
    std::memcpy(ym.text, ddmmyyyy.data() + 4, 4);
    std::memcpy(ym.text + 4, ddmmyyyy.data() + 2, 2);
    return ym;
}

// The texts of the closed month that the items of every employee use, made
// once for the list.
struct tMonthTexts {
    std::string monthYear;  // MMYYYY
    std::string yearMonth;  // YYYYMM
    std::string first;      // DDMMYYYY of the first day
    std::string last;       // DDMMYYYY of the last day
};

tMonthTexts MonthTextsOf(int month, int year) {
    const std::string mm = FormatNumZero("@@", month), yyyy = FormatNumZero("@@@@", year);
    return {mm + yyyy, yyyy + mm, "01" + mm + yyyy, FormatNumZero("@@", DaysOfMonth(month, year)) + mm + yyyy};
}

// A mark of the item file's content, kept to know the file the list wrote
// when the list is made again. It is read over the whole file of some 20 MB
// twice a step (the file found, the file written), so it takes eight bytes
// at a time in four independent lanes; each step of a lane is one-to-one in
// both the lane and the word, so any single changed word changes the mark.
// The mark begins with "2:" to tell it from the byte-wise 64-bit FNV-1a of
// earlier versions, which a work file left by them still holds.
constexpr std::string_view kMarkForm = "2:";

std::string OldMark(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::uint64_t Mix(std::uint64_t h) {
    h = (h ^ h >> 30) * 0xBF58476D1CE4E5B9ULL;
    h = (h ^ h >> 27) * 0x94D049BB133111EBULL;
    return h ^ h >> 31;
}

std::string Mark(std::string_view bytes) {
    constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ULL;
    std::uint64_t lane[4] = {1, 2, 3, 4};
    std::size_t at = 0;
    for (; at + 32 <= bytes.size(); at += 32) {
        for (int i = 0; i < 4; ++i) {
            std::uint64_t w;
            std::memcpy(&w, bytes.data() + at + 8 * i, 8);
            const std::uint64_t h = (lane[i] ^ w) * kOdd;
            lane[i] = h ^ h >> 29;
        }
    }
    std::uint64_t h = Mix(bytes.size());
    for (; at < bytes.size(); ++at) h = (h ^ static_cast<unsigned char>(bytes[at])) * kOdd;
    for (std::uint64_t l : lane) h = Mix(h ^ Mix(l));
    char text[19];
    std::snprintf(text, sizeof text, "%s%016llx", std::string(kMarkForm).c_str(), static_cast<unsigned long long>(h));
    return text;
}

// Whether a kept mark is the mark of the content, in the form it was kept.
bool MarkOf(std::string_view kept, std::string_view bytes) {
    if (kept.starts_with(kMarkForm)) return kept == Mark(bytes);
    return kept.size() == 16 && kept == OldMark(bytes);
}

// Whether the key is not among those whose value before the list is kept
// yet; if so, it is entered with an empty value.
bool KeepFirst(tSocialItemRecord& added, std::string key) {
    std::vector<std::uint32_t>& seen = added.seen;
    if (2 * (added.before.size() + 1) > seen.size()) {
        seen.assign(std::max<std::size_t>(1024, 2 * seen.size()), 0);
        for (std::size_t k = 0; k < added.before.size(); ++k) {
            std::size_t at = std::hash<std::string_view>{}(added.before[k].first) & (seen.size() - 1);
            while (seen[at] != 0) at = (at + 1) & (seen.size() - 1);
            seen[at] = static_cast<std::uint32_t>(k + 1);
        }
    }
    std::size_t at = std::hash<std::string_view>{}(key) & (seen.size() - 1);
    for (; seen[at] != 0; at = (at + 1) & (seen.size() - 1))
        if (added.before[seen[at] - 1].first == key) return false;
    added.before.emplace_back(std::move(key), std::string());
    seen[at] = static_cast<std::uint32_t>(added.before.size());
    return true;
}

// Adds to an item, the value it had before the list's first addition and
// the amount added kept; the item is looked up once.
void Add(tJmhzItemStore& store, const std::string& number, std::string_view element, long double value,
         std::string_view mask, tSocialItemRecord& added) {
    std::string key;
    key.reserve(element.size() + 1 + number.size());
    key.append(element).append("/").append(number);
    const bool first = KeepFirst(added, std::move(key));
    // The value is added as it reads with two decimals; a whole number
    // (the usual gross wage) is that number already (a zero without its sign).
    // A whole number is its own nearest, found without switching the x87
    // rounding as a cut to the whole would.
    long double amount = value + 0.0L;
    if (constexpr long double kWhole = 1e15L; !(std::fabs(value) < kWhole && value == std::rint(value))) {
        char text[48];
        std::snprintf(text, sizeof text, "%.2Lf", value);
        amount = StrToFloatLoose(text);
    }
    std::string* before = first ? &added.before.back().second : nullptr;
    store.AddToItem({.employee = number, .child = "", .itemId = element}, amount, mask, before);
    // An item that was not there is kept as such: one of a blank value is
    // another step's item, which stays when the list no longer adds to it.
    if (before && before->empty()) *before = kNoItem;
    added.Add(number, element, amount);
}

}  // namespace

namespace {

void SetItemsOf(tJmhzItemStore& store, const tSocialListEntry& r, const tSocialRates& rates, const tMonthTexts& m,
                const std::vector<tSickSlip2009>& slips, tSocialItemRecord& added) {
    const std::string& pn = r.personalNo;
    // His key is made once for all his items.
    tJmhzItemStore::tEmployeeItems items = store.ItemsOf(pn);
    const std::size_t his = added.At(pn);
    const auto set = [&](std::string_view element, std::string_view value) {
        items.Set("", element, value);
        added.Set(his, IdNumber(element));
    };
    const bool pensioner = r.Has('D');
    // An agreement to complete a job is insured only in a month of income
    // enough for it: a month without has no days and no base of insurance,
    // and its pension record no period.
    const bool insured = !r.agreement || AgreementMonthInsured(r.base + r.key90, rates.agreementNotInsured);
    const long double insuredBase = insured ? r.base : 0;

    set("10057", r.birthNo);
    if (insured) set("10240", r.activityCode);

    // Days excluded from the base.
    const long double excluded = r.days6 + r.days7 + r.days9 + r.days14;
    if (excluded != 0 && r.gross != 0) {
        const char* const ids[2][5] = {{"10357", "10358", "10359", "10360", "10362"},
                                       {"10375", "10462", "10463", "10464", "10466"}};
        const auto& id = ids[pensioner ? 1 : 0];
        set(id[0], F9(excluded));
        set(id[1], F9(r.days7));
        set(id[2], F9(r.days14));
        set(id[3], F9(r.days9));
        set(id[4], F9(r.days6));
    }
    set("10366", F9(excluded + r.days11));
    set("10473", F9(r.days11));

    // Wage compensation: every slip of the employee that begins in the
    // month counts, not only the first.
    long double compensatedDays = 0;
    if (r.hasKey240) {
        long double hours = 0, uncompensated = 0;
        bool any = false;
        for (const tSickSlip2009& s : slips) {
            if (UpperCz(s.personalNo.view()) != pn || FitText(s.fromDate.view(), 8).substr(2, 6) != m.monthYear)
                continue;
            any = true;
            compensatedDays += static_cast<long double>(s.compensatedWorkingDays);
            hours += static_cast<long double>(s.compensationHours);
            uncompensated += static_cast<long double>(s.plannedWorkingDays) * r.dailyHours -
                             static_cast<long double>(s.compensationHours);
        }
        if (any) {
            Add(store, pn, "10278", hours, kHoursMask, added);
            Add(store, pn, "10277", uncompensated, kHoursMask, added);
            added.compensated.emplace_back(pn, FormatNumZero(kHoursMask, Real48(hours)));
            added.uncompensated.emplace_back(pn, FormatNumZero(kHoursMask, Real48(uncompensated)));
        }
        set("10474", F9(compensatedDays));
    }
    set("10475", F9(excluded - compensatedDays));

    // An item is set once, with the value it ends with, where its record
    // first comes: the file keeps the order in which the records were first
    // stored, and a list made again over it finds each of them next to the
    // one before, without a search.
    if (pensioner) {
        if (r.days12 != 0)
            set("10469", F9(r.days12));
        else if (r.days11 != 0)
            set("10469", F9(r.days11));
    }
    // Several personal numbers of one person add up under the one their
    // income is reported under.
    Add(store, r.reportedAsNo.empty() ? pn : r.reportedAsNo, "10286", r.gross, kGrossMask, added);
    if (r.executive) set("10416", F9(r.gross));

    // The rate groups: each base in one of them.
    const long double own = CeilCrowns(insuredBase * rates.employer);
    const bool rescuers = r.Has('Z') || r.Has('H');
    const bool risky = !rescuers && r.Has('R') && rates.risky > 0;
    const bool discounted = r.Has('S');
    const bool relieved = pensioner && r.premium > kSome && insured;
    const bool grower = r.Has('O') && insuredBase > kSome;

    // Bases and premiums.
    const bool base = insuredBase > kPresent;
    const std::string assessed = base ? F9(insuredBase + r.key90) : "0";
    set("10477", assessed);
    set("10478", rescuers || risky ? std::string_view("0") : std::string_view(assessed));
    set("10245", base ? F9(insuredBase) : "0");
    set("10370", r.premium > kPresent && insured ? F9(CeilCrowns(insuredBase * rates.employee)) : "0");
    set("10490", relieved ? "true" : "false");
    if (rescuers)
        set("10476", F("######", insuredBase * rates.rescuers));
    else if (risky)
        set("10476", F("######", insuredBase * rates.risky));
    else
        set("10476", r.gross - insuredBase > kPresent ? F("#######", r.gross - insuredBase) : "0");
    if (discounted || relieved || grower)
        set("10481", F("######", own));
    else if (rescuers || risky)
        set("10481", base ? F9(CeilCrowns(r.base * rates.employer)) : "0");
    else
        set("10481", F("######@", own));

    // The insured period of the month.
    const std::string start = FitText(r.startDate, 8), leave = FitText(r.leaveDate, 8);
    const std::string& from = YearMonthOf(start).view() < m.yearMonth || DateToDays(start) == 0 ? m.first : start;
    // A leaving date before the month is the last day of insurance too.
    const std::string& to = StrToIntLoose(leave) == 0 || YearMonthOf(leave).view() > m.yearMonth ? m.last : leave;
    const std::string fromIso = Iso(from), toIso = Iso(to);
    // The report's form of the relation states its period in every month
    // (the schema requires it); the pension record's period and its days
    // are those of insurance only.
    set("10354", fromIso);
    if (insured) set("10241", fromIso);
    set("10355", toIso);
    if (insured) set("10242", toIso);
    set("10356", insured ? F("##", static_cast<long double>(DateToDays(to) - DateToDays(from) + 1)) : "0");

    if (rescuers) set("10479", F("########", insuredBase));
    if (risky) set("10480", F("########", insuredBase));
    // The discount's mark, unless the pensioner's relief or the grower's
    // premium takes it back.
    if (rescuers || risky || discounted || relieved || grower)
        set("10372", discounted && !relieved && !grower ? "true" : "false");
    if (relieved && rates.relief > 0) set("10491", F("#####", CeilCrowns(insuredBase * rates.relief)));
    if (grower) {
        set("10546", "true");
        set("10547", F("#####", CeilCrowns(insuredBase * rates.employee)));
    }
}

}  // namespace

void SetEmployeeItems(tJmhzItemStore& store, const tSocialListEntry& r, const tSocialRates& rates, int month,
                      int year, const std::vector<tSickSlip2009>& slips, tSocialItemRecord& done) {
    SetItemsOf(store, r, rates, MonthTextsOf(month, year), slips, done);
}

void SetDiscountItems(tJmhzItemStore& store, const tSocialListEntry& r, const tDiscountListEntry& d,
                      tSocialItemRecord& done) {
    tJmhzItemStore::tEmployeeItems items = store.ItemsOf(r.personalNo);
    const auto set = [&](std::string_view element, std::string_view value) {
        items.Set("", element, value);
        done.Set(r.personalNo, element);
    };
    set("10372", "true");
    set("10374", d.reason.str());
    if (UpperCz(RemoveBlanks(d.reason.view())) != "G")
        set("10373", FormatMask("###", Real48(static_cast<long double>(d.hours) * 5)));
}

namespace {

// The records of the work file in this version's form: per personal number
// ("=" + number) what the list did, its set items' IDs and its added items
// as ID + "+" + the amount added.
constexpr char kNumberKey = '=';
constexpr char kAddedMark = '+';
// Amounts are kept to the hundredth: a rest within half of it is the value.
constexpr long double kHalfCent = 0.005L;

constexpr std::size_t kIdDigits = 5;

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The five digits of an item ID, put at the end of the text (some 300,000
// of them for the work file of a large company, without a format each).
void AppendId(std::string& text, std::uint32_t id) {
    char digits[5];
    for (int i = 4; i >= 0; --i, id /= 10) digits[i] = static_cast<char>('0' + id % 10);
    text.append(digits, sizeof digits);
}

std::string IdText(std::uint32_t id) {
    std::string text;
    AppendId(text, id);
    return text;
}

// The mask of an item the list adds to.
std::string_view MaskOf(std::uint32_t id) { return id == 10286 ? kGrossMask : kHoursMask; }

// An amount as "%.2Lf" writes it; a whole one (as the gross wage mostly is)
// without the format.
void AppendAmount(std::string& text, long double amount) {
    char sum[48];
    if (std::fabs(amount) < 1e15L && amount == std::rint(amount) && !(amount == 0 && std::signbit(amount))) {
        const auto end = std::to_chars(sum, sum + sizeof sum, static_cast<long long>(amount)).ptr;
        text.append(sum, end).append(".00");
        return;
    }
    std::snprintf(sum, sizeof sum, "%.2Lf", amount);
    text.append(sum);
}

// The record of a number: the IDs of the items set, then those added to,
// each with the amount added. `setPart` gets the length of the IDs set.
std::string NumberText(const tSocialItemRecord::tNumber& n, std::size_t& setPart) {
    std::string text;
    text.reserve(6 * n.set.size() + 24 * n.added.size());
    for (std::uint32_t id : n.set) {
        if (!text.empty()) text += ' ';
        AppendId(text, id);
    }
    setPart = text.size();
    for (const auto& [id, amount] : n.added) {
        if (!text.empty()) text += ' ';
        AppendId(text, id);
        text += kAddedMark;
        AppendAmount(text, amount);
    }
    return text;
}

// Calls `f` with the ID of each token of the text without the mark of an
// addition: the items set.
template <class F>
void ForEachSetId(std::string_view text, F&& f) {
    for (std::size_t at = 0; at < text.size();) {
        // The usual token, the five digits of an ID, is taken without a
        // search for its end or its mark.
        std::size_t end = at + kIdDigits;
        const bool usual =
            end <= text.size() && (end == text.size() || text[end] == ' ') && AllDigits(text.substr(at, kIdDigits));
        if (!usual) end = std::min(text.find(' ', at), text.size());
        const std::string_view token = text.substr(at, end - at);
        at = end + 1;
        if (!token.empty() && (usual || token.find(kAddedMark) == std::string_view::npos)) f(IdNumber(token));
    }
}

// What the last list of the month did, as its work file keeps it.
struct tLastList {
    struct tNumber {
        std::string number;
        // The tokens of the items set: those before the first item added to
        // as this version writes them, otherwise the whole text.
        std::string_view setText;
        std::vector<std::pair<std::uint32_t, long double>> added;
    };
    std::vector<tNumber> numbers;
    std::unordered_map<std::string, std::string> before;  // "element/number" -> value before
};

// False when the work file does not keep what the list did (one of an
// earlier version, or none). The list keeps views of the work file's texts.
bool ReadLastList(const std::vector<KeyFileEntry>& work, tLastList& last) {
    std::size_t numbers = 0;
    for (const KeyFileEntry& e : work) numbers += !e.key.empty() && e.key[0] == kNumberKey;
    last.numbers.reserve(numbers);
    last.before.reserve(work.size() - numbers);
    for (const KeyFileEntry& e : work) {
        if (e.key.find('/') != std::string::npos) {
            last.before.emplace(e.key, e.value);
            continue;
        }
        if (e.key.empty() || e.key[0] != kNumberKey) continue;
        tLastList::tNumber& n = last.numbers.emplace_back();
        n.number = e.key.substr(1);
        const std::string_view value = e.value;
        // The items added to follow those set: from the token of the first
        // mark on, each token holds one.
        const std::size_t mark = value.find(kAddedMark);
        std::size_t tail = mark == std::string_view::npos ? value.size() : value.rfind(' ', mark);
        if (tail == std::string_view::npos) tail = 0;
        n.setText = value.substr(0, tail);
        for (std::size_t at = tail; at < value.size();) {
            std::size_t end = value.find(' ', at);
            if (end == std::string_view::npos) end = value.size();
            const std::string_view token = value.substr(at, end - at);
            at = end + 1;
            if (token.empty()) continue;
            const std::size_t plus = token.find(kAddedMark);
            if (plus == std::string_view::npos)
                n.setText = value;  // an item set after one added to
            else
                n.added.emplace_back(IdNumber(token.substr(0, plus)), StrToFloatLoose(token.substr(plus + 1)));
        }
    }
    return !last.numbers.empty();
}

// Takes back what the last list added, by its amounts, whatever was written
// since: the item keeps what is left. What is left equal to the value the
// item had before the list gets that value as it stood; an item that the
// list made gets a blank value, so that the list adding to it again finds it
// in its place. Returns the items the list made.
std::vector<std::pair<std::string, std::uint32_t>> TakeBackAdditions(tJmhzItemStore& store, const tLastList& last) {
    std::vector<std::pair<std::string, std::uint32_t>> made;
    for (const tLastList::tNumber& n : last.numbers) {
        for (const auto& [id, amount] : n.added) {
            const std::string element = IdText(id);
            const std::string now = store.Value({.employee = n.number, .child = "", .itemId = element});
            // An item that is not there any more holds nothing of the list.
            if (now.empty()) continue;
            const long double rest = StrToFloatLoose(now) - amount;
            const auto before = last.before.find(element + "/" + n.number);
            const bool had = before != last.before.end() && before->second != kNoItem;
            if (had && std::fabs(rest - StrToFloatLoose(before->second)) < kHalfCent) {
                store.SetItem({.employee = n.number, .child = "", .itemId = element, .value = before->second});
            } else if (!had && std::fabs(rest) < kHalfCent) {
                store.SetItem({.employee = n.number, .child = "", .itemId = element, .value = ""});
                made.emplace_back(n.number, id);
            } else {
                store.SetItem(
                    {.employee = n.number, .child = "", .itemId = element, .value = FormatNumOf(MaskOf(id), rest)});
            }
        }
    }
    return made;
}

// The items of the last list that this one did not set or add to: those it
// set, and those it made by adding to them. `texts`: the record's text of
// each number of `done` and the length of its IDs set.
std::vector<tJmhzItemStore::tItemKey> ItemsNoLongerSet(const tLastList& last, const tSocialItemRecord& done,
                                                       const std::vector<std::pair<std::string, std::size_t>>& texts,
                                                       const std::vector<std::pair<std::string, std::uint32_t>>& made) {
    std::vector<tJmhzItemStore::tItemKey> gone;
    for (const tLastList::tNumber& n : last.numbers) {
        const tSocialItemRecord::tNumber* now = done.Find(n.number);
        // A list made again mostly sets the same items in the same order:
        // where the IDs this one set begin with the text of those the last
        // one set, every one of them is set again.
        if (now) {
            const auto& [text, setPart] = texts[static_cast<std::size_t>(now - done.numbers.data())];
            const std::string_view set = std::string_view(text).substr(0, setPart);
            if (set.starts_with(n.setText) && (set.size() == n.setText.size() || set[n.setText.size()] == ' '))
                continue;
        }
        ForEachSetId(n.setText, [&](std::uint32_t id) {
            if (!now || !now->Holds(id)) gone.push_back({n.number, "", IdText(id)});
        });
    }
    for (const auto& [number, id] : made) {
        const tSocialItemRecord::tNumber* now = done.Find(number);
        const auto same = [id = id](const auto& a) { return a.first == id; };
        if (!now || std::none_of(now->added.begin(), now->added.end(), same)) gone.push_back({number, "", IdText(id)});
    }
    return gone;
}

}  // namespace

std::size_t tSocialItemRecord::At(std::string_view number) {
    if (last < numbers.size() && numbers[last].number == number) return last;
    const auto [at, fresh] = numberAt.try_emplace(std::string(number), numbers.size());
    if (fresh) {
        numbers.push_back({std::string(number), {}, {}});
        // Room for every item the list sets for one number.
        numbers.back().set.reserve(32);
    }
    last = at->second;
    return last;
}

bool tSocialItemRecord::tNumber::Holds(std::uint32_t id) const {
    return (setBits >> (id % 64) & 1) != 0 && std::find(set.begin(), set.end(), id) != set.end();
}

void tSocialItemRecord::tNumber::Enter(std::uint32_t id) {
    set.push_back(id);
    setBits |= std::uint64_t{1} << (id % 64);
}

void tSocialItemRecord::Set(std::size_t at, std::uint32_t id) {
    tNumber& n = numbers[at];
    if (!n.Holds(id)) n.Enter(id);
}

void tSocialItemRecord::Set(std::string_view number, std::string_view element) { Set(At(number), IdNumber(element)); }

void tSocialItemRecord::Add(std::string_view number, std::string_view element, long double amount) {
    tNumber& n = numbers[At(number)];
    const std::uint32_t id = IdNumber(element);
    for (auto& [item, sum] : n.added) {
        if (item != id) continue;
        sum += amount;
        return;
    }
    n.added.emplace_back(id, amount);
}

const tSocialItemRecord::tNumber* tSocialItemRecord::Find(std::string_view number) const {
    const auto at = numberAt.find(std::string(number));
    return at == numberAt.end() ? nullptr : &numbers[at->second];
}

Status WriteSocialListItems(const std::vector<tSocialListEntry>& list,
                            const std::vector<tDiscountListEntry>& discounts,
                            const std::unordered_map<std::string, std::size_t>& discountOf,
                            const tSocialRates& rates, int month, int year,
                            const std::function<Status()>& meanwhile) {
    const std::string itemFile = DataPath(JmhzMonthFileName(year, month));
    const std::string workFile = DataPath(std::string(kSocialListRecordFile));
    ScopedDataLock lock(itemFile, "W");
    tJmhzItemStore store;
    if (Status s = store.OpenItems(itemFile); !s) return s;

    // The list made again for the month: what the last one added is taken
    // back first.
    std::vector<KeyFileEntry> work;
    if (int rc = ReadKeyFileWhole(workFile, work)) return ReadFailure(workFile, rc);
    const std::string period = FormatNumZero("@@", month) + FormatNumZero("@@@@", year);
    const auto valueOf = [&work](std::string_view key) {
        for (const KeyFileEntry& e : work)
            if (e.key == key) return e.value;
        return std::string();
    };
    tLastList last;
    std::vector<std::pair<std::string, std::uint32_t>> made;
    if (valueOf(kPeriodKey) == period) {
        if (ReadLastList(work, last)) {
            made = TakeBackAdditions(store, last);
        } else if (MarkOf(valueOf(kWrittenKey), store.BytesView())) {
            // A work file of an earlier version keeps only the values the
            // added items had before the list, good while the item file is
            // the one the list wrote.
            for (const KeyFileEntry& e : work) {
                const std::size_t colon = e.key.find('/');
                if (colon == std::string::npos) continue;
                const std::string_view key = e.key;
                store.SetItem({.employee = key.substr(colon + 1),
                               .child = "",
                               .itemId = key.substr(0, colon),
                               .value = e.value == kNoItem ? std::string_view() : e.value});
            }
        }
    }

    // Every listed employee gets at least these items: a month stored anew
    // takes room for them at once.
    constexpr std::size_t kItemsOfEveryEmployee = 18;
    store.Reserve(list.size() * kItemsOfEveryEmployee);

    std::vector<tSickSlip2009> slips;
    if (Status s = ReadRecords(DataPath("mznl2009.dta"), slips); !s) return s;
    tSocialItemRecord done;
    done.before.reserve(list.size());
    done.numbers.reserve(list.size());
    done.numberAt.reserve(list.size());
    const tMonthTexts texts = MonthTextsOf(month, year);
    for (const tSocialListEntry& r : list) SetItemsOf(store, r, rates, texts, slips, done);
    for (const tSocialListEntry& r : list)
        if (r.Has('S')) SetDiscountItems(store, r, discounts[discountOf.at(r.personalNo)], done);
    // The record's text of each number, made here to be compared with the
    // last one's.
    std::vector<std::pair<std::string, std::size_t>> numberTexts(done.numbers.size());
    for (std::size_t i = 0; i < done.numbers.size(); ++i)
        numberTexts[i].first = NumberText(done.numbers[i], numberTexts[i].second);
    // What the last list set and this one did not is not the month's.
    store.RemoveItems(ItemsNoLongerSet(last, done, numberTexts, made));
    // The items the last list made, added to again, were not there before
    // the list either (the value taken back left them blank).
    if (!made.empty()) {
        std::unordered_set<std::string> madeKeys;
        for (const auto& [number, id] : made) madeKeys.insert(IdText(id) + "/" + number);
        for (auto& [key, value] : done.before)
            if (madeKeys.contains(key)) value = kNoItem;
    }

    // Everything is built beside its file and put in place at once.
    // The records as they are, not a copy of some 20 MB for a large company.
    const std::string_view written = store.BytesView();
    // The record's texts are moved into the files' entries, not copied.
    const auto entries = [](std::vector<std::pair<std::string, std::string>>& values) {
        std::vector<KeyFileEntry> out;
        out.reserve(values.size());
        for (auto& [key, value] : values) out.push_back({std::move(key), std::move(value)});
        return out;
    };
    std::vector<KeyFileEntry> record;
    record.reserve(2 + done.before.size() + done.numbers.size());
    record.push_back({std::string(kPeriodKey), period});
    record.push_back({std::string(kWrittenKey), Mark(written)});
    for (auto& [key, value] : done.before) record.push_back({std::move(key), std::move(value)});
    for (std::size_t i = 0; i < done.numbers.size(); ++i)
        record.push_back({kNumberKey + done.numbers[i].number, std::move(numberTexts[i].first)});
    const struct {
        std::string path;
        std::vector<KeyFileEntry> keys;
    } keyFiles[] = {
        {DataPath(std::string(kCompensatedHoursFile)), entries(done.compensated)},
        {DataPath(std::string(kUncompensatedHoursFile)), entries(done.uncompensated)},
        {workFile, std::move(record)},
    };
    JournalAction action("socpoj");
    const std::string builtItems = itemFile + ".soc";
    if (int rc = WriteWholeFile(builtItems, written))
        return Status::Failed("Chyba "_cp + std::to_string(rc) + " při zápisu "_cp + FileNameOf(builtItems), rc);
    action.Put(builtItems, itemFile);
    for (const auto& k : keyFiles) {
        const std::string built = k.path + ".soc";
        if (int rc = WriteKeyFileWhole(built, k.keys))
            return Status::Failed("Chyba "_cp + std::to_string(rc) + " při zápisu "_cp + FileNameOf(built), rc);
        action.Put(built, k.path);
    }
    if (meanwhile)
        if (Status s = meanwhile(); !s) return s;
    return action.Commit();
}

}  // namespace zido

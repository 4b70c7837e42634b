/*
 * Works out what is withheld from an employee's net pay and writes the deduction protocol.
 * MakeDeductions builds a Deductor over the net key amounts and the work area, which it changes in
 * place, so each step reads what earlier steps left. Run first serves the court-ordered claims,
 * then trims the entries outside tax, the percentage and fixed amounts and the instalments, and
 * Check finally goes through the remaining deduction keys. With the seizable marker set, just the
 * seizable amount is worked out before Check. The tSeizureRules functions below give the protected
 * amount and split what is left into the parts that claims may draw on.
 */
#include "net/NetDeductions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "net/NetSteps.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// Sums of doubles leave tiny remainders; this limit is far below one heller, so such a remainder
// is not taken for money still available.
constexpr double kNone = 0.000001;  // amounts closer to 0 count as 0

// Down to whole hellers.
double FloorHellers(double x) { return std::floor(std::rint(x * 1e6) / 1e4) / 100; }

bool IsZero(double x) { return std::fabs(x) <= kNone; }

// Upper case and 5 characters, so that a class taken from the data can be compared directly with
// the five-letter codes used in CourtOrdered.
std::string ClassOf(const std::string& text) { return FitText(UpperCz(text), 5); }

// The keys checked against the net: 308 to 379 without the insurance
// bases, tax bases and credits, the employer's amounts and key 363.
bool IsCheckedDeduction(int key) {
    switch (key) {
        case 311: case 314: case 315: case 316: case 317: case 320: case 324: case 328:
        case 329: case 330: case 331: case 332: case 335: case 336: case 363:
            return false;
        default:
            return key >= 308 && key <= 379;
    }
}

constexpr std::string_view kAmountMask = " ### ### ###.##-";
constexpr std::size_t kWhoWidth = 86;
constexpr std::size_t kNameWidth = 30;
constexpr std::size_t kLineWidth = 132;

std::string Amount(double x) { return FormatMaskZero(kAmountMask, Real48(x)); }

// The personal number and the name in its column, the two cut to 86
// characters, written into a line that is still empty.
void AppendWho(std::string& line, std::string_view personalNo, std::string_view name) {
    line.append(personalNo);
    line += ' ';
    // The name is cut first, so the subtraction below cannot wrap around. The final resize cuts
    // the whole line, which is why the line has to be empty on entry.
    name = name.substr(0, kNameWidth);
    line.append(name);
    line.append(kNameWidth - name.size(), ' ');
    if (line.size() > kWhoWidth) line.resize(kWhoWidth);
}

std::string Who(std::string_view personalNo, std::string_view name) {
    std::string who;
    AppendWho(who, personalNo, name);
    return who;
}

struct Deductor {
    tNetComputation& c;
    const tNetEmployee& e;
    const tSeizureRules& rules;
    NetKeys& k;
    tNetWorkArea& a;

    // The protocol is optional: without one the text is dropped and the deductions are still made.
    void Protocol(std::string_view text) {
        if (DeductionProtocol* p = c.files.Protocol()) p->Line(text);
    }
    void ProtocolLine(int key, double requested, std::string_view status) {
        // The deducted amount is read from k[key], so the caller has to store the result there
        // before the call and pass the former amount as `requested`.
        Protocol(DeductionProtocol::DeductionText(a.currentPersonalNo, a.currentName, key, requested, k[key], status));
        // A side effect besides the text: item 67, which caps the instalments, falls by the
        // instalment of the sequence. It happens even without a protocol, and a second call for
        // key 367 would lower it again.
        if (key == 367 && a.AnySeqUsed())
            for (int s = 0; s < kSequences; ++s)
                if (a.SeqUsed(s) && a.SeqValue(s, 367) > 0.001) a.SeqItem(s, 67) -= a.SeqValue(s, 367);
    }

    int Dependants() const { return e.found ? std::max(0, StrToIntLoose(e.record.dependants.view())) : 0; }

    // The passes of CourtOrdered lower item 64 as they take, so afterwards it is already the rest
    // and is written as it stands. `remaining` is for the path where no pass ran, and there the
    // amount taken is subtracted here.
    void CourtLines(bool remaining) {
        if (!a.AnySeqUsed()) return;
        for (int s = 0; s < kSequences; ++s) {
            if (!a.SeqUsed(s)) continue;
            const double claim = a.SeqValue(s, 64);
            const double taken = a.SeqValue(s, 364);
            if (IsZero(claim) && IsZero(taken)) continue;
            const std::string cls = FitText(a.seqClass[s], 5);
            const auto seq = static_cast<std::uint8_t>(s);
            c.files.AppendCourtLine({a.currentPersonalNo, 64, seq, remaining ? claim - taken : claim, cls});
            c.files.AppendCourtLine({a.currentPersonalNo, 364, seq, taken, cls});
        }
    }

    // The court-ordered claims; false when the seizable net is negative
    // (the claims are carried over unchanged).
    bool CourtOrdered() {
        // Without seizure rules for the month nothing can be seized.
        const double n = rules.rules == 0 ? -1 : SeizableNet(rules, k, Dependants());
        // This path writes its own court lines, and Run then skips both CourtLines and the summing
        // of key 364. A net of exactly 0 goes on to the passes.
        if (n < 0) {
            CourtLines(true);
            return false;
        }
        tSeizableParts p = SplitSeizable(rules, n);
        double& above = p.above;
        double& first = p.first;
        double& second = p.second;
        // Key 362 is met from `above`, then `first`, then `second`. With parts of 500, 1000 and
        // 1000, an amount of 800 leaves 0, 700 and 1000; an amount of 2000 leaves 0, 0 and 500.
        if (k[362] > 0 && k[362] > above) {
            first = first + above - k[362];
            above = 0;
            if (first < 0) {
                second += first;
                first = 0;
            }
            second = std::max(0.0, second);
        } else {
            above -= k[362];
        }

        // The classes are copied because the change below holds just for the passes; the court
        // lines still show the class from the work area. When there are enough deduction lines and
        // no claim of the two priority classes, the first NEPRE claim is served as PREDN and so
        // may draw on `first`.
        std::array<std::string, kSequences> served{};
        for (int s = 0; s < kSequences; ++s) served[s] = ClassOf(a.seqClass[s]);
        if (rules.reclassAbove > 0 && a.deductionLineCount > rules.reclassAbove &&
            std::none_of(served.begin(), served.end(),
                         [](const std::string& cls) { return cls == "VYZIV" || cls == "PREDN"; })) {
            const auto nonPriority = std::find(served.begin(), served.end(), "NEPRE");
            if (nonPriority != served.end()) *nonPriority = "PREDN";
        }

        // One pass over the claims of a class (empty: every class); `take`
        // adjusts the amount x of a claim and the amounts of the pass.
        auto pass = [&](std::string_view cls, auto offered, auto take) {
            // Shares are counted from the amount at the start of the pass, not from what is left.
            // With 1000 offered and coefficients 0.6 and 0.4 the claims may take 600 and 400;
            // counted from the rest, the second would get 160.
            const double atStart = offered();
            for (int s = 0; s < kSequences && offered() > 0; ++s) {
                if (!a.SeqUsed(s) || (!cls.empty() && served[s] != cls)) continue;
                const double claim = a.SeqValue(s, 64);
                if (claim <= 0) continue;
                double x = std::min(claim, offered());
                // Claims of one priority sharing the amount: each takes its
                // share of what the pass offered.
                if (a.seqCoefficient[s] != 1)
                    x = std::min(x, FloorHellers(atStart * a.seqCoefficient[s]));
                x = take(x);
                a.SeqItem(s, 64) -= x;
                a.SeqItem(s, 364) += x;
            }
        };
        // A claim draws on `above` just for what exceeds `first`. With above 2000, first 1000 and
        // a claim of 1500, 500 is taken here and 1000 stays in item 64 for the next loop, which
        // takes it from `first`.
        for (std::string_view cls : {"VYZIV", "PREDN", "NEPRE"})
            pass(cls, [&] { return above; }, [&](double x) {
                x = x < first ? 0 : x - first;
                above -= x;
                return x;
            });
        // NEPRE is left out, so `first` serves the two priority classes alone. An amount larger
        // than `first` uses it up and takes the difference from `above`.
        for (std::string_view cls : {"VYZIV", "PREDN"})
            pass(cls, [&] { return above + first; }, [&](double x) {
                if (!IsZero(above) && x > first) {
                    above -= x - first;
                    first = 0;
                } else {
                    first -= x;
                }
                return x;
            });
        // What the earlier passes left in `above` joins `second`, less key 355. Classes no longer
        // matter here: the claims are served in sequence order, and a result of 0 or less gives
        // them nothing.
        second = second - k[355] + above;
        pass("", [&] { return second; }, [&](double x) {
            second -= x;
            return x;
        });
        return true;
    }

    // The additions and deductions outside tax when the net would go below 0.
    void OutsideTax() {
        // Keys 320, 324 and 329 lie inside the range summed below, so starting with them negative
        // cancels them out. Keys 336 and 337 lie outside it and therefore lower d, while 334
        // raises it.
        double d = -k[320] - k[324] - k[329] - k[336] - k[337] + k[334];
        for (int key = 308; key <= 329; ++key)
            if (key != 311 && (key < 314 || key > 317)) d += k[key];
        const double income = k[190] + k[189] + k[188] + k[187] + k[195] + k[180];
        if (income + k[280] - d >= 0) return;
        // Positive entries count as money available and negative ones are deductions, served in
        // key order. With 500 available, -300 stays whole, a following -400 becomes -200, and
        // later ones become 0. Key 280 is rebuilt as the sum of the trimmed entries.
        double available = income - d;
        for (int key = 203; key <= 279; ++key) available += std::max(0.0, k[key]);
        k[280] = 0;
        for (int key = 203; key <= 279; ++key) {
            if (k[key] < 0) {
                const double requested = k[key];
                // Nothing left (or less than nothing): the deduction waits.
                if (available <= kNone) {
                    k[key] = 0;
                    ProtocolLine(key, requested, "NEPROVEDENO");
                } else if (-k[key] > available) {
                    k[key] = -available;
                    available = 0;
                    ProtocolLine(key, requested, "CASTECNE");
                } else {
                    available += k[key];
                }
            }
            k[280] += k[key];
        }
    }

    void PercentAndFixed() {
        const double r = k[336] + k[240] + k[199] + k[195] + k[180] - k[310] - k[312] - k[313] - k[334] - k[321] - k[342];
        // Key 363 is rebuilt from the sequences, within what r exceeds k[69]; if r does not exceed
        // it, the key stays 0. Sequences are served in order, and one that gets nothing still has
        // its protocol line.
        k[363] = 0;
        if (r <= k[69]) return;
        double available = r - k[69];
        if (!a.AnySeqUsed()) return;
        for (int s = 0; s < kSequences; ++s) {
            if (!a.SeqUsed(s)) continue;
            const double item = a.SeqValue(s, 363);
            const double x = std::min(item, available);
            if (item > 0)
                Protocol(DeductionProtocol::PercentText(a.currentPersonalNo, a.currentName, s, item, x,
                                                        a.SeqValue(s, 63)));
            k[363] += x;
            available -= x;
        }
    }

    void Instalments() {
        if (k[367] <= 0) return;
        k[367] = 0;
        if (!a.AnySeqUsed()) return;
        for (int s = 0; s < kSequences; ++s) {
            if (!a.SeqUsed(s)) continue;
            // An instalment never exceeds item 67: 500 against 320 becomes 320, and against 0 it
            // becomes 0. Key 367 is then the sum of the capped amounts.
            if (a.SeqItem(s, 67) > 0)
                a.SeqItem(s, 367) = std::min(a.SeqItem(s, 367), a.SeqItem(s, 67));
            else
                a.SeqItem(s, 367) = 0;
            k[367] += a.SeqItem(s, 367);
        }
    }

    // The second-number entry that an undeducted tax advance moves to.
    tSecondNumberEntry* SecondNumber() {
        // Just the last entry of the list is compared with the employee's second number, where
        // blank and "00000" both mean none. The pointer goes into the vector, so it must not be
        // kept once entries are added.
        if (a.secondPass || !e.found || e.record.taxMethod == 2 || a.secondNumbers.empty()) return nullptr;
        const std::string second = CutBlanks(e.secondNo);
        if (second.empty() || second == "00000") return nullptr;
        tSecondNumberEntry& entry = a.secondNumbers.back();
        return UpperCz(CutBlanks(entry.personalNo)) == UpperCz(second) ? &entry : nullptr;
    }

    void Check() {
        const double w = k[190] + k[189] + k[188] + k[187] + k[195] + k[336] - k[330] - k[331];
        // The percentage and fixed deductions are already made (within what
        // the net allowed): what they took is not available again.
        double available = k[280] + w + k[180] - k[363];
        ForKeysNotZero(k, 308, 379, [&](int key) {
            if (IsCheckedDeduction(key) && k[key] < 0) available -= k[key];
        });
        // Deductions are served in key order. With 1000 available, 700 is made whole, a following
        // 500 is cut to 300, and a further positive one is set to 0.
        ForKeysNotZero(k, 308, 379, [&](int key) {
            if (!IsCheckedDeduction(key)) return;
            const double requested = k[key];
            std::string status;
            if (IsZero(available) && k[key] > 0) {
                k[key] = 0;
                status = "NEPROVEDENO";
            } else if (available > 0 && k[key] > available) {
                k[key] = available;
                available = 0;
                status = "CASTECNE";
            } else {
                available -= k[key];
                status = "OK";
            }
            // The part of key 334 that could not be deducted goes to the second number: 900
            // requested and 600 deducted moves 300. The status then names that number instead of
            // the usual result.
            if (key == 334 && k[key] != requested) {
                if (tSecondNumberEntry* entry = SecondNumber()) {
                    entry->movedTaxAdvance = requested - k[key];
                    status = (IsZero(k[key]) ? "PŘSESUN NA OSČ "_cp : "PŘESUN NA OSČ "_cp) + entry->personalNo;
                }
            }
            ProtocolLine(key, requested, status);
        });
    }

    void Run() {
        if (a.seizableMarker) {
            k[357] = SeizableAmount(rules, SeizableNet(rules, k, Dependants()) + std::fabs(k[331]) + k[336]);
        } else {
            // The percentage of key 180 is added to whatever item 363 already holds: 5 % of 20000
            // adds 1000. It has to precede PercentAndFixed, which takes the item as complete.
            if (k[63] > 0 && k[180] > 0)
                for (int s = 0; s < kSequences; ++s)
                    if (a.SeqUsed(s)) a.SeqItem(s, 363) += RoundByMask(a.SeqValue(s, 63) * k[180] / 100);
            bool lines = true;
            if (k[64] > 0) lines = CourtOrdered();
            if (lines) {
                CourtLines(false);
                if (a.AnySeqUsed())
                    for (int s = 0; s < kSequences; ++s)
                        if (a.SeqUsed(s)) k[364] += a.SeqValue(s, 364);
            }
            // OutsideTax may change key 240, which PercentAndFixed reads, so the order matters.
            // CourtOrdered has by then used the untrimmed value.
            OutsideTax();
            PercentAndFixed();
            Instalments();
        }
        Check();
    }
};

}  // namespace

tSeizureRules tSeizureRules::For(const tNetYearParameters& year) {
    tSeizureRules r;
    r.rules = year.seizureRules;
    r.base = year.seizureBase;
    r.factor = year.seizureFactor;
    r.dependantAmount = year.seizureDependantAmount;
    r.thresholdBase = year.seizureThresholdBase;
    r.thresholdFactor = year.seizureThresholdFactor;
    r.reclassAbove = year.seizureReclassAbove;
    return r;
}

// Rule 1 protects two thirds of the base and a quarter of that for each dependant: 12000 with two
// dependants gives 8000 + 2 * 2000 = 12000. Rule 2 protects three quarters and a third of that
// each: 9000 + 2 * 3000 = 15000. An unknown rule protects nothing.
double tSeizureRules::ProtectedAmount(int dependants) const {
    double p = 0;
    switch (rules) {
        case 1: {
            const double own = base / 3 * 2;
            p = own + own / 4 * dependants;
            break;
        }
        case 2: {
            const double own = base / 4 * 3;
            p = own + own / 3 * dependants;
            break;
        }
        case 3:
            p = base + dependantAmount * dependants;
            break;
        default:
            break;
    }
    return static_cast<double>(CeilCrowns(p));
}

double tSeizureRules::Threshold() const { return rules == 3 ? thresholdFactor * thresholdBase : factor * base; }

// What exceeds the threshold goes whole into `above`; of the rest, two thirds are offered and the
// last third is in no part. With a threshold of 9000, a remainder of 10000 gives 1000, 3000 and
// 3000, and 5000 gives thirds of 1666.
tSeizableParts SplitSeizable(const tSeizureRules& rules, double remainder) {
    const double t = rules.Threshold();
    tSeizableParts p;
    if (remainder > t) {
        p.above = remainder - t;
        p.first = p.second = std::trunc(t / 3);
    } else if (remainder > 0) {
        p.first = p.second = std::trunc(remainder / 3);
    }
    return p;
}

double SeizableAmount(const tSeizureRules& rules, double remainder) {
    const double t = rules.Threshold();
    // Rule 3 cuts the third before doubling it, the others cut the two thirds at once: a threshold
    // of 10001 gives 6666 under rule 3 and 6667 otherwise.
    if (remainder > t) return (rules.rules == 3 ? std::trunc(t / 3) * 2 : std::trunc(t / 3 * 2)) + remainder - t;
    if (remainder > 0) return std::trunc(remainder / 3) * 2;
    return 0;
}

double SeizableNet(const tSeizureRules& rules, const NetKeys& k, int dependants) {
    // Key 60 reduces the protected amount, but not below 0. The result itself may be negative, and
    // CourtOrdered relies on that to see that nothing can be seized.
    const double p = std::max(0.0, rules.ProtectedAmount(dependants) - k[60]);
    return std::fabs(k[330]) + k[240] + k[199] + k[195] + k[180] - k[310] - k[312] - k[313] - k[334] - k[321] -
           k[342] + k[61] - p;
}

DeductionProtocol::DeductionProtocol(Sink sink, std::string heading, std::string today, std::string month,
                                     std::string year)
    : sink_(std::move(sink)),
      heading_(std::move(heading)),
      today_(std::move(today)),
      month_(std::move(month)),
      year_(std::move(year)) {}

void DeductionProtocol::Header() {
    ++pages_;
    for (int i = 0; i < 3; ++i) sink_("");
    sink_(heading_ + Spaces(43) + "D:" + today_ + " L:" + IntToStrWidth(pages_, 4));
    sink_(Spaces(84));
    sink_(Spaces(26) + "PROTOKOL O PROVEDENÍ SRÁŽEK DLE OS. ČÍSEL za měsíc : "_cp + month_ + "/" + year_);
    sink_("");
    sink_("Osč   Jméno                          Klíč        Srážka       Provedeno        Zbytek    Poznámka"_cp);
    sink_(RepeatChar(132, '='));
    lines_ = 8;
}

void DeductionProtocol::Line(std::string_view text) {
    // The header is written with the first line, so pages_ stays 0 while nothing was deducted, and
    // Finish uses that to write its note. Counting from 8, a page takes 58 lines before the next
    // header.
    if (pages_ == 0 || lines_ > 65) Header();
    sink_(text);
    ++lines_;
}

void DeductionProtocol::Finish() {
    if (pages_ > 0) return;
    Header();
    sink_("Nejsou žádné srážky"_cp);
}

// The protocol has a line for every deduction of every employee: it is
// written field by field into one text.
std::string DeductionProtocol::DeductionText(std::string_view personalNo, std::string_view name, int key,
                                             double requested, double deducted, std::string_view status) {
    std::string text;
    text.reserve(kWhoWidth + 4 + 3 * kAmountMask.size() + 1 + status.size());
    AppendWho(text, personalNo, name);
    char digits[16];
    // 16 characters hold any int, so the error code needs no test. The key is right-aligned in
    // four places to keep the amount columns in line.
    const auto [end, ec] = std::to_chars(std::begin(digits), std::end(digits), key);
    const std::size_t length = static_cast<std::size_t>(end - digits);
    if (length < 4) text.append(4 - length, ' ');
    text.append(digits, length);
    AppendMaskZero(text, kAmountMask, Real48::FromDouble(requested));
    AppendMaskZero(text, kAmountMask, Real48::FromDouble(deducted));
    AppendMaskZero(text, kAmountMask, Real48::FromDouble(requested - deducted));
    text += ' ';
    text.append(status);
    if (text.size() > kLineWidth) text.resize(kLineWidth);
    return text;
}

std::string DeductionProtocol::PercentText(std::string_view personalNo, std::string_view name, int sequence,
                                           double item, double deducted, double percent) {
    return Who(personalNo, name) + " 363/" + PadText(std::to_string(sequence), 'P', '0', 2) + "  " +
           FormatMaskZero("#######.##", Real48(item)) + Amount(deducted) + Amount(item - deducted) +
           FormatMaskZero("##.#", Real48(percent)) + "% z HM";
}

void MakeDeductions(tNetComputation& c, const tNetEmployee& employee, const tSeizureRules& rules) {
    // The work area is changed in place and some amounts are added to, such as item 363 and key
    // 364, so a second run over the same area would count them twice.
    Deductor{c, employee, rules, c.area.keys, c.area}.Run();
}

void CourtDeductions(tNetComputation& c, const tNetEmployee& employee) {
    MakeDeductions(c, employee, tSeizureRules::For(c.year));
}

}  // namespace zido

#include "payments/BankFiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <optional>
#include <functional>
#include <map>

#include "net/NetDataFiles.h"
#include "platform/os/end_request.h"
#include "platform/os/tree.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/identifiers.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/DrivePlace.h"
#include "ui/dialogs/ReplaceQuestion.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr std::string_view kSavingsBankItems = "mzcspbz.dta";
constexpr std::string_view kIpbItems = "mzipbz.dta";
constexpr std::string_view kNoItems = "Z čistých mezd nemáte připravena data."_cpv;

std::string Field(std::string_view text, std::size_t width) { return FitText(text, width); }

std::string ZeroPadded(std::int64_t n, int width) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits.substr(digits.size() - static_cast<std::size_t>(width));
}

long double Crowns(std::int64_t hundredths) { return static_cast<long double>(hundredths) / 100.0L; }

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A date 'DDMMRR' that is a day of the calendar, checked as a typed one.
bool RealDate(std::string_view date) { return date.size() == 6 && !TypedDate6Invalid(date) && DateToDays(date) > 0; }

// The variable symbol of a bank item holds digits only. The refusal of the
// items whose symbol is none, all of them named: the personal numbers that
// stand in a symbol's place (when the file writes them there), and the
// symbols of the payees' accounts; empty when every item has a symbol.
template <class Item>
std::string SymbolRefusal(const std::vector<Item>& items, bool personalNumbers, std::string_view notMade,
                          const std::function<bool(const Item&)>& paid = {}) {
    std::string numbers, symbols;
    for (const Item& item : items) {
        if (paid && !paid(item)) continue;
        const std::string pn = CutBlanks(item.personalNo.view());
        const std::string own = CutBlanks(item.variableSymbol.view());
        if (!own.empty()) {
            if (!AllDigits(own)) symbols += (symbols.empty() ? "" : ", ") + pn + " (" + own + ")";
        } else if (personalNumbers && !AllDigits(PersonalNoSymbol(Field(item.personalNo.view(), 5)))) {
            numbers += (numbers.empty() ? "" : ", ") + pn;
        }
    }
    std::string refusal;
    if (!numbers.empty()) refusal = "Osobní číslo nemůže být variabilním symbolem platby: "_cp + numbers + ".";
    if (!symbols.empty())
        refusal += (refusal.empty() ? "" : " ") + "Variabilní symbol platby smí mít jen číslice: "_cp + symbols + ".";
    return refusal.empty() ? refusal : refusal + " " + std::string(notMade);
}

// ---- The savings bank's file ----

constexpr std::array<std::string_view, 3> kCategoryNames = {"VKLADNÍ KNÍŽKY"_cpv, "SPOROŽIROVÉ ÚČTY"_cpv, "ÚVĚRY"_cpv};
constexpr std::array<std::string_view, 3> kCategoryInSums = {"vkladní knížky"_cpv, "sporožirové účty"_cpv,
                                                             "úvěry"_cpv};

#pragma pack(push, 1)
// The record of the sort: the key the items are ordered by (the category,
// the account number's ending, the number, the specific symbol), then the
// category and the item.
struct tCsSortRecord {
    PStr<24> key;
    PStr<1> category;
    tSavingsBankItem item;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tCsSortRecord, 86);

std::string CsSortKey(std::string_view category, const tSavingsBankItem& item) {
    const std::string number = Field(item.accountNumber.view(), 10);
    return std::string(category) + number.substr(7) + number + Field(item.specificSymbol.view(), 10);
}

// The counts and sums of one account ending, per category.
struct EndingSums {
    std::string ending;
    std::array<std::int64_t, 3> count{}, sum{};
};

std::string Pair(std::int64_t count, std::int64_t hundredths) {
    return FormatMaskZero("#######", Real48(static_cast<long double>(count))) + "  " +
           FormatMaskZero("#############.##", Real48(Crowns(hundredths))) + "  ";
}

std::string Pairs(const std::array<std::int64_t, 3>& count, const std::array<std::int64_t, 3>& sum) {
    std::string row;
    for (std::size_t c = 0; c < 3; ++c) row += Pair(count[c], sum[c]);
    return row + Pair(count[0] + count[1] + count[2], sum[0] + sum[1] + sum[2]);
}

const std::string kConfirmation = std::string(56, ' ') + "POTVRZENÍ SPRÁVNOSTI ÚDAJŮ: "_cp + std::string(26, '.');

// The listing of the file with its pages.
class CsListing {
public:
    CsListing(const tCsCompanyData& firm, std::string period, std::string created, int pageLines)
        : firm_(firm), period_(std::move(period)), created_(std::move(created)), pageLines_(pageLines) {}

    void Line(const std::string& text) {
        if (page_ == 0 || count_ > pageLines_ - 3) NewPage();
        lines_.push_back(text);
        ++count_;
    }
    void Heading() {
        Line("");
        Line("  OBRAT (+/-)     PŘEDČ-ČÍSLO ÚČTU  BANKA    SSYM     DATTR  KSYM VSYM1      VSYM2      SSYM2      TEXT"_cp);
        Line("");
    }
    // The head of the first page and of the recapitulation page.
    std::vector<std::string> FirmHead(std::string_view title) const {
        return {std::string(title) + PageNumber(),
                std::string(41, ' ') + "OBDOBÍ : "_cp + period_,
                std::string(41, ' ') + "POŘADOVÉ ČÍSLO SOUBORU : "_cp + firm_.fileNumber.str(),
                "",
                "NÁZEV PODNIKU : "_cp + firm_.firmName.str() + std::string(41, ' ') + "DATUM VYTVOŘENÍ : "_cp + created_,
                "Č.Ú. ČS,A.S.  : "_cp + firm_.accountPrefix.str() + " - " + firm_.accountNumber.str(),
                "KÓD OBRATU    : "_cp + firm_.turnoverCode.str() + "/00",
                "",
                "ČÍSLO PODNIKU : "_cp + firm_.firmNumber.str(),
                "ČS.A.S.       : "_cp + Ending(),
                ""};
    }
    void NewPage(bool recapitulation = false) {
        ++page_;
        lines_.push_back(std::string(1, kReportFormFeed));
        count_ = 1;
        const std::vector<std::string> head =
            recapitulation ? FirmHead("             REKAPITULACE KOMPATIBILNÍHO MÉDIA"_cp + std::string(43, ' ') +
                                      "STRANA Č. : "_cp)
            : page_ == 1 ? FirmHead(kTitle)
                         : std::vector<std::string>{kTitle + PageNumber()};
        for (const std::string& l : head) {
            lines_.push_back(l);
            ++count_;
        }
        if (page_ > 1 && !recapitulation && !inRecapitulation_) {
            // Later pages of the items carry the column heading.
            lines_.push_back("");
            lines_.push_back("  OBRAT (+/-)     PŘEDČ-ČÍSLO ÚČTU  BANKA    SSYM     DATTR  KSYM VSYM1      VSYM2      SSYM2      TEXT"_cp);
            lines_.push_back("");
            count_ += 3;
        }
    }
    void EnterRecapitulation() { inRecapitulation_ = true; }
    std::string Ending() const { return Field(firm_.accountNumber.view(), 10).substr(7); }
    std::vector<std::string> Take() { return std::move(lines_); }
    void Raw(const std::string& text) { lines_.push_back(text); }

private:
    std::string PageNumber() const { return FormatMaskZero("@@@", Real48(static_cast<long double>(page_))); }
    const std::string kTitle =
        "             OPIS KOMPATIBILNÍHO MÉDIA - úhradové položky - srážky z mezd         STRANA Č. : "_cp;
    const tCsCompanyData& firm_;
    std::string period_, created_;
    int pageLines_;
    int page_ = 0, count_ = 0;
    bool inRecapitulation_ = false;
    std::vector<std::string> lines_;
};

// A line of a form kept in the Kamenický code page, written here in code
// page 1250: '|' and '~' stand for its vertical and horizontal frame, '{'
// '}' '[' ']' for its corners; a run of \x01 is the place of a stored text.
std::string FormLine(std::string_view cp1250) {
    // The printer's conversion writes í as a plain i; the form keeps it.
    std::string text(cp1250);
    std::replace(text.begin(), text.end(), '\xED', '\x02');
    std::string k = Cp1250ToKamenicky(text);
    for (char& c : k) {
        switch (c) {
            case '\x02': c = '\xA1'; break;
            case '|': c = '\xB3'; break;
            case '~': c = '\xC4'; break;
            case '{': c = '\xDA'; break;
            case '}': c = '\xBF'; break;
            case '[': c = '\xC0'; break;
            case ']': c = '\xBC'; break;
            default: break;
        }
    }
    return k;
}

// The line of the form printed: converted, the stored texts put in their
// places as they are stored.
std::string FormPrinted(std::string_view cp1250, const std::vector<std::string>& inserts = {}) {
    std::string line = KamenickyToCp1250(FormLine(cp1250));
    for (const std::string& text : inserts) {
        const std::size_t at = line.find('\x01');
        if (at == std::string::npos) break;
        const std::size_t end = line.find_first_not_of('\x01', at);
        const std::size_t width = (end == std::string::npos ? line.size() : end) - at;
        line.replace(at, width, FitText(text, width));
    }
    return line;
}

std::vector<std::string> CsCoverSheet(const tCsCompanyData& firm, std::string_view fileName, std::int64_t items,
                                      std::int64_t hundredths) {
    const std::string rule = "|" + std::string(76, '~') + "|";
    const auto row = [](std::string_view text) { return "| " + PadText(text, 'L', ' ', 74) + " |"; };
    const auto slot = [](std::size_t width) { return std::string(width, '\x01'); };
    std::vector<std::string> form;
    form.push_back(std::string(1, '\x12'));
    form.push_back("                       PRŮVODKA K MÉDIU/MÉDIÍM - formulář"_cp);
    form.push_back(FormPrinted("{" + std::string(76, '~') + "}"));
    form.push_back(FormPrinted(row("Číslo průvodky: 1   Počet listů: 1   Počet souborů: 1   Počet nosičů: 1"_cp)));
    form.push_back(FormPrinted(rule));
    form.push_back(FormPrinted(row("Převzato bankou:          Zpracováno:             Vráceno:"_cp)));
    form.push_back(FormPrinted(row("")));
    form.push_back(FormPrinted(rule));
    form.push_back(FormPrinted(row("Typ nosiče: disketa      Hustota záznamu: "_cp +
                                   FormatMaskZero("##.## MB", Real48(1.44L)))));
    form.push_back(FormPrinted(row("Číslo souboru: 1"_cp)));
    form.push_back(FormPrinted(row("Organizace: " + slot(20) + "   Telefon: " + slot(15)),
                               {firm.firmName.str(), firm.phone.str()}));
    form.push_back(FormPrinted(row("Jméno souboru: "_cp + slot(12)), {std::string(fileName)}));
    form.push_back(FormPrinted(row("Účet ČS: "_cp + firm.accountPrefix.str() + "-" + firm.accountNumber.str() +
                                   "   Pořadové číslo souboru: "_cp + firm.fileNumber.str())));
    form.push_back(FormPrinted(rule));
    form.push_back(FormPrinted(row("Položky debetní:        0   Částka debetní:               0.00"_cp)));
    form.push_back(FormPrinted(row("Položky kreditní: "_cp +
                                   FormatMaskZero("#######", Real48(static_cast<long double>(items))) +
                                   "   Částka kreditní: "_cp +
                                   FormatMaskZero("#############.##", Real48(Crowns(hundredths))))));
    form.push_back(FormPrinted(row("Kontrolní součet: nepočítán"_cp)));
    form.push_back(FormPrinted(rule));
    form.push_back(FormPrinted(row("Štítek nosiče: "_cp + slot(20) + " 1"), {firm.firmName.str()}));
    form.push_back(FormPrinted("[" + std::string(76, '~') + "]"));
    form.push_back(std::string(1, '\x0F'));
    return form;
}

}  // namespace

std::string SavingsBankPeriod(std::string_view created, int processingMonth) {
    std::string date = Field(created, 6);
    if (date[4] == 'O') date[4] = '0';
    int year = StrToIntLoose(date.substr(4, 2));
    const int month = processingMonth >= 12 ? 1 : processingMonth + 1;
    if (processingMonth == 12 && date.substr(2, 2) == "12") year = (year + 1) % 100;
    return ZeroPadded(year, 2) + ZeroPadded(month, 2);
}

int SavingsBankCategory(std::string_view accountNumber) {
    const std::string number = Field(accountNumber, 10);
    switch (number[5]) {
        case '0': case '1': return 1;
        case '2': case '3': return 2;
        case '4': case '5': return 3;
        default: return 0;
    }
}

Result<tBankFile> BuildSavingsBankFile(const tCsCompanyData& firm, const std::vector<tSavingsBankItem>& items,
                                       int month, int pageLines, const SortParams& sortParams) {
    std::string created = Field(firm.created.view(), 6);
    if (created[4] == 'O') created[4] = '0';
    const std::string period = SavingsBankPeriod(created, month);
    const std::string payDay = Field(firm.payDay.view(), 2);
    const std::string txDate = period + payDay;
    if (!RealDate(created))
        return Status::Failed("Datum vytvoření \""_cp + created + "\" není platné datum DDMMRR, data pro ČS a.s. nevznikla."_cp);
    if (!RealDate(payDay + period.substr(2, 2) + period.substr(0, 2)))
        return Status::Failed("Den výplaty \""_cp + payDay + "\" není platný den měsíce "_cp + period.substr(2, 2) +
                                          ", data pro ČS a.s. nevznikla."_cp);
    // The bank credits the items from the firm's account: a file naming no
    // account (the data never filled) would be refused by the bank.
    if (StrToFloatLoose(CutBlanks(firm.accountNumber.view())) == 0)
        return Status::Failed("Údaje o firmě pro ČS a.s. nejsou vyplněny (chybí číslo účtu firmy), data pro ČS a.s. nevznikla."_cp);
    if (const std::string refused = SymbolRefusal(items, false, "Data pro ČS a.s. nevznikla."_cpv); !refused.empty())
        return Status::Failed(refused);
    const std::string createdRrmmdd = created.substr(4, 2) + created.substr(2, 2) + created.substr(0, 2);

    tBankFile file;
    const std::string number = Field(firm.accountNumber.view(), 10);
    file.name = number.substr(0, 8) + "." + number.substr(8, 2) + "A";
    std::string& out = file.bytes;
    out += "UZ:N" + Field(firm.accountPrefix.view(), 6) + number + Field(firm.fileNumber.view(), 4) + createdRrmmdd +
           period + Field(firm.firmNumber.view(), 5) + Field(firm.turnoverCode.view(), 2) + "00\r\n";
    out += "NP:" + Field(StripDiacritics(firm.firmName.view()), 20) + "\r\n";

    CsListing listing(firm, period, createdRrmmdd, pageLines);
    std::vector<EndingSums> endings;
    std::array<std::int64_t, 3> categoryCount{}, categorySum{};
    int category = 0;
    const auto summary = [&](int c) {
        const std::size_t i = static_cast<std::size_t>(c - 1);
        listing.Line("Počet položek - "_cp + std::string(kCategoryInSums[i]) + " : " +
                     FormatMaskZero("####", Real48(static_cast<long double>(categoryCount[i]))));
        listing.Line("Součet obratů - "_cp + std::string(kCategoryInSums[i]) + " : " +
                     FormatMaskZero("#######.##", Real48(Crowns(categorySum[i]))));
    };

    SortParams params = sortParams;
    params.recordSize = sizeof(tCsSortRecord);
    params.equalKeys = EqualKeys::FirstAddedFirst;
    const SortResult sorted = SortRecords(
        params,
        [&](tSrtRecord& s) {
            for (const tSavingsBankItem& item : items) {
                tCsSortRecord r{};
                const std::string category = std::to_string(SavingsBankCategory(item.accountNumber.view()));
                r.key = CsSortKey(category, item);
                r.category = category;
                r.item = item;
                s.Add(&r);
            }
        },
        LessByText(offsetof(tCsSortRecord, key), sizeof(tCsSortRecord::key) - 1),
        [&](tSrtRecord& s) {
            tCsSortRecord r{};
            while (s.Next(&r)) {
                const tSavingsBankItem& item = r.item;
                const int c = StrToIntLoose(r.category.view());
                const std::int64_t amount = Hundredths(item.amount.value());
                const std::string prefix = Field(item.accountPrefix.view(), 6), acc = Field(item.accountNumber.view(), 10);
                const std::string specific = Field(item.specificSymbol.view(), 10);
                const std::string constant = Field(item.constantSymbol.view(), 4);
                const std::string pn = Field(item.personalNo.view(), 5);
                const std::string own = CutBlanks(item.variableSymbol.view());
                out += "BZ:11" + ZeroPadded(amount, 15) + txDate + "0000800" + prefix + acc + specific + constant + "\r\n";
                out += "TE:SPORENI" + PersonalNoSymbol(pn) + "\r\n";
                out += "VK:" + PaymentSymbol(pn, own) + "\r\n";
                ++file.items;
                file.hundredths += amount;
                if (c >= 1 && c <= 3) {
                    const std::size_t i = static_cast<std::size_t>(c - 1);
                    ++categoryCount[i];
                    categorySum[i] += amount;
                    const std::string ending = acc.substr(7);
                    auto e = std::find_if(endings.begin(), endings.end(),
                                          [&](const EndingSums& x) { return x.ending == ending; });
                    if (e == endings.end()) e = endings.insert(endings.end(), EndingSums{ending, {}, {}});
                    ++e->count[i];
                    e->sum[i] += amount;
                }
                if (c != category) {
                    if (category != 0) summary(category);
                    category = c;
                    listing.Line("");
                    listing.Line(c >= 1 && c <= 3 ? std::string(kCategoryNames[static_cast<std::size_t>(c - 1)]) : "");
                    listing.Heading();
                }
                listing.Line(FormatMaskZero("#############.##", Real48(Crowns(amount))) + " " + prefix + "-" + acc + " " +
                             "0000800 " + specific + " " + txDate + " " + constant + " " + Field(own.empty() ? pn : own, 10) +
                             std::string(23, ' ') + "SPORENI" + pn);
            }
        });
    // A sort that failed hands out nothing: no file half made.
    if (!sorted.ok())
        return Status::Failed("Třídění položek pro ČS a.s. selhalo ("_cp + sorted.message +
                                          "), data pro ČS a.s. nevznikla."_cp);
    if (category != 0) summary(category);
    listing.EnterRecapitulation();
    const std::array<std::int64_t, 3> zero{};
    for (const EndingSums& e : endings) {
        listing.Line("SOUČET ZA ČS,A.S.: "_cp + e.ending);
        listing.Line("");
        listing.Line("TYP       VK                         SŽÚ                        ÚVĚRY                      CELKEM"_cp);
        listing.Line("TRANSAKCE POČ.POL. SUMA              POČ.POL. SUMA              POČ.POL. SUMA              POČ.POL. SUMA"_cp);
        listing.Line("");
        listing.Line("  11      " + Pairs(e.count, e.sum));
        listing.Line("  32      " + Pairs(zero, zero));
        listing.Line("");
        listing.Line("CELKEM    " + Pairs(e.count, e.sum));
    }
    listing.Line(kConfirmation);
    listing.NewPage(true);
    for (const char* type : {"11", "32"}) {
        const bool credit = std::string_view(type) == "11";
        listing.Raw("TYP TRANSAKCE : "_cp + type);
        listing.Raw("ČS,A.S. VK                         SŽÚ                        ÚVĚRY                      CELKEM"_cp);
        listing.Raw("        POČ.POL. SUMA              POČ.POL. SUMA              POČ.POL. SUMA              POČ.POL. SUMA"_cp);
        listing.Raw(listing.Ending() + std::string(5, ' ') +
                    (credit ? Pairs(categoryCount, categorySum) : Pairs(zero, zero)));
        listing.Raw("CELKEM  " + (credit ? Pairs(categoryCount, categorySum) : Pairs(zero, zero)));
        listing.Raw("");
    }
    listing.Raw(kConfirmation);
    file.report = listing.Take();
    for (std::string& line : CsCoverSheet(firm, file.name, file.items, file.hundredths)) file.report.push_back(line);

    out += "KZ:" + ZeroPadded(file.items, 7) + ZeroPadded(file.hundredths, 15) + std::string(22, '0') + "\r\n";
    return file;
}

Result<tBankFile> BuildKpcFile(const tKpcCompanyData& h, const std::vector<tIpbItem>& items) {
    const std::string created = Field(h.created.view(), 6), due = Field(h.due.view(), 6);
    if (!RealDate(created))
        return Status::Failed("Datum vytvoření \""_cp + created + "\" není platné datum DDMMRR, disketa pro ČSOB nevznikla."_cp);
    if (!RealDate(due))
        return Status::Failed("Datum splatnosti \""_cp + due + "\" není platné datum DDMMRR, disketa pro ČSOB nevznikla."_cp);
    if (CutBlanks(h.payerAccount.view()).empty())
        return Status::Failed("Není vyplněno číslo účtu plátce, disketa pro ČSOB nevznikla."_cp);
    // An item without a symbol of its own is paid under the personal
    // number.
    if (const std::string refused =
            SymbolRefusal<tIpbItem>(items, true, "Disketa pro ČSOB nevznikla."_cpv,
                                    [](const tIpbItem& item) { return !CutBlanks(item.account.view()).empty(); });
        !refused.empty())
        return Status::Failed(refused);

    tBankFile file;
    file.name = created.substr(0, 4) + Field(h.assignedFile.view(), 4) + ".KPC";
    const std::string payer = CutBlanksRight(h.payerAccount.view());
    std::vector<std::string> itemLines;
    for (const tIpbItem& item : items) {
        if (CutBlanks(item.account.view()).empty()) continue;
        const std::int64_t amount = Hundredths(item.amount.value());
        itemLines.push_back(CutBlanksRight(item.account.view()) + " " + std::to_string(amount) + " " +
                            PaymentSymbol(Field(item.personalNo.view(), 5), item.variableSymbol.view()) + " " +
                            Field(item.bankCode.view(), 4) +
                            Field(item.constantSymbol.view(), 4) + " " + Field(item.specificSymbol.view(), 10));
        ++file.items;
        file.hundredths += amount;
    }
    std::vector<std::string> lines = {
        "UHL1" + created + Field(h.firmName.view(), 20) + Field(h.client.view(), 10) + Field(h.intervalFrom.view(), 3) +
            Field(h.intervalTo.view(), 3) + Field(h.fixedKey.view(), 6) + Field(h.key.view(), 6),
        "1 1501 " + Field(h.sequence.view(), 3) + Field(h.branch.view(), 4).substr(0, 3) + " 0300",
        "2 " + payer + " " + std::to_string(file.hundredths) + " " + due};
    lines.insert(lines.end(), itemLines.begin(), itemLines.end());
    lines.push_back("3 +");
    lines.push_back("5 +");
    file.report = {std::string(1, kReportFormFeed), "Opis kompatibilního média : "_cp, ""};
    for (std::string& l : lines) {
        l = FitText(l, 80).substr(0, std::min<std::size_t>(l.size(), 80));
        file.bytes += l + "\r\n";
        file.report.push_back(l);
    }
    // PrintKpcCoverSheet
    const std::vector<std::string> cover = {
        std::string(1, kReportFormFeed),
        "             PRŮVODKA KE KOMPATIBILNÍMU PC MÉDIU "_cp,
        "",
        "Označení média   : "_cp + h.firmName.str(),
        "Jméno souboru    : "_cp + file.name,
        "Datum kódu       : "_cp + created,
        "Číslo komitenta  : "_cp + h.client.str(),
        "Zkrácený název   : "_cp + h.firmName.str(),
        "Počet zpráv      : "_cp + FormatMaskZero("####", Real48(static_cast<long double>(lines.size() - 1))),
        "Počet souborů    :    1"_cp,
        "Čísla souborů    : "_cp + h.sequence.str() + Field(h.branch.view(), 4).substr(0, 3),
        "",
        "",
        "Jméno, podpis    : "_cp,
        "a razítko za předávající organizaci"_cp};
    file.report.insert(file.report.end(), cover.begin(), cover.end());
    return file;
}

// ---- The windows of the headers ----

namespace {

// The defaults of a single header record, as a new record of the window
// starts from them.
template <class Record>
Record DefaultHeader(std::span<const RecordField> fields) {
    Record r{};
    Result<std::string> blank = PackRecordTexts(fields, {});
    if (blank && blank.value().size() == sizeof(Record)) std::memcpy(&r, blank.value().data(), sizeof r);
    return r;
}

std::string TodayDdmmyy() {
    const std::string today = TodayText();  // DD.MM.YY
    return today.substr(0, 2) + today.substr(3, 2) + today.substr(6, 2);
}

}  // namespace

// A file without the firm's record is only looked at: the edit starts from
// the defaults and writes the record when the user saves it (F2), so that
// opening the data and leaving with Esc leaves the shared folder as it was.
TfSoub* TfMzcspuz::OpenCompanyData() {
    OpenList();
    if (GetRowCount() < 1) rec_ = DefaultHeader<tCsCompanyData>(kCsCompanyDataFields);
    return this;
}

void TfMzcspuz::EditRecord() {
    if (GetRowCount() >= 1) {
        TfCodeListOf::EditRecord();
        return;
    }
    TfSoub::NewRecord(0);
}

void TfMzcspuz::FieldExit(int field, std::string& text) {
    TfCodeList::FieldExit(field, text);
    // The prefix and the number are checked each by itself: either may be
    // all zeros, and the fields keep their digits as typed.
    if (field == 1 || field == 2) {
        const std::string part = CutBlanks(text);
        if (StrToFloatLoose(part) != 0 && AccountPartMod11(part) != 0) ShowMessage("Chybný účet"_cp);
    }
    if (field == 3) {
        const std::string t = CutBlanks(text);
        if (StrToIntLoose(t) >= 99 && t != "9987" && t != "9986" && t != "9991") ShowMessage("Divné číslo podniku."_cp);
    }
}

TfSoub* TfMzipuz::OpenCompanyData() {
    OpenList();
    if (GetRowCount() < 1) {
        rec_ = DefaultHeader<tKpcCompanyData>(kKpcCompanyDataFields);
        rec_.created = TodayDdmmyy();
    }
    return this;
}

void TfMzipuz::EditRecord() {
    if (GetRowCount() >= 1) {
        TfCodeListOf::EditRecord();
        return;
    }
    TfSoub::NewRecord(0);
}

void TfMzipuz::FieldExit(int field, std::string& text) {
    TfCodeList::FieldExit(field, text);
    if (field == 6 && !CutBlanks(text).empty() && !CheckBankAccount(text)) ShowMessage("Chybný účet"_cp);
}

TfMzcspuz& fMzcspuz() {
    static TfMzcspuz window;
    return window;
}
TfMzipuz& fMzipuz() {
    static TfMzipuz window;
    return window;
}

void CopyToDrive(const std::string& fileName, const std::string& targetName,
                 const std::function<bool(std::string& answer)>& ask, std::string_view disketteDone,
                 std::string_view driveDone) {
    while (!os::EndRequested()) {
        std::string answer = "A";
        if (!ask(answer)) return;
        const std::string drive = CutBlanks(answer);
        if (drive.size() != 1 || !std::isalpha(static_cast<unsigned char>(drive[0]))) {
            ShowMessage("Mechanika \""_cp + drive + "\" není v mapě mechanik této stanice (drives.map)."_cp);
            continue;
        }
        const std::string target = drive + ":\\" + targetName;
        // A letter the station does not map would put the copy at the root
        // of this machine: the data folder's own place is offered, another
        // drive asked for when it is not taken.
        if (!DrivePlaceMapped(target)) continue;
        if (drive == "A") ShowMessage("Vložte do mechaniky naformátovanou disketu."_cp);
        // Kept on no: another drive may be named, or the copy given up.
        if (!MayReplaceFiles({target})) continue;
        std::error_code ec;
        os::RemoveEntry(HostPath(target), ec);
        if (CopyFileOver(DataPath(fileName), target) == 0) {
            ShowMessage(drive == "A" ? std::string(disketteDone) : std::string(driveDone) + drive);
            return;
        }
        const int choice = ChooseFromList(20, 10, NoHelp, {"Zkusit znovu", "Pokračovat dál bez kopie"_cp},
                                          "Chyba při kopírování."_cp);
        if (choice != 1) return;
    }
}

// ---- The builds ----

namespace {

// The items read whole: a file of another record's length (cut off, or
// written by a program that kept no symbols) is refused, naming it.
template <class Record>
Status ItemsOf(std::string_view file, std::vector<Record>& items) {
    ScopedDataLock lock(DataPath(file), "R");
    return ReadWholeDataRecords(file, items);
}

// Writes the file and its report, and marks the items as sent.
Status WriteBankFile(const tBankFile& file, std::string_view report, int width, std::string_view items) {
    {
        ScopedDataLock lock(DataPath(file.name), "W");
        if (const int rc = WriteWholeFile(DataPath(file.name), file.bytes))
            return Status::Failed("Soubor "_cp + file.name + " nelze zapsat (chyba "_cp + std::to_string(rc) + ")."_cp,
                                  rc);
    }
    OpenReport(report, width);
    for (const std::string& line : file.report) ReportLine(line);
    CloseReport();
    MarkBankItems(items, 0);
    return Status{};
}

}  // namespace

Result<tBankFile> WriteSavingsBankFile(const tCsCompanyData& firm) {
    std::vector<tSavingsBankItem> items;
    if (Status read = ItemsOf(kSavingsBankItems, items); !read) return read;
    if (items.empty()) return Status::Failed(std::string(kNoItems));
    std::optional<tProcessingStage> stage;
    int month = 1;
    if (ReadStageLocked(stage) && stage) month = StrToIntLoose(stage->month.view());
    const int pageLines = Settings().PageLines > 0 ? Settings().PageLines : 64;
    Result<tBankFile> built = BuildSavingsBankFile(firm, items, month, pageLines);
    if (!built) return built;
    if (Status written = WriteBankFile(built.value(), "mzcsp", 120, kSavingsBankItems); !written) return written;
    return built;
}

Result<tBankFile> WriteKpcFile(const tKpcCompanyData& header) {
    std::vector<tIpbItem> items;
    if (Status read = ItemsOf(kIpbItems, items); !read) return read;
    if (!items.empty()) items.pop_back();  // the total record
    if (items.empty()) return Status::Failed(std::string(kNoItems));
    Result<tBankFile> built = BuildKpcFile(header, items);
    if (!built) return built;
    if (Status written = WriteBankFile(built.value(), "mzip", 80, kIpbItems); !written) return written;
    return built;
}

bool MakeSavingsBankFile(const tCsCompanyData& firm) {
    Result<tBankFile> built = WriteSavingsBankFile(firm);
    if (!built) {
        ShowMessage(built.error());
        return false;
    }
    CopyToDrive(
        built.value().name, built.value().name,
        [](std::string& answer) { return AskText(30, 10, "Data zkopírovat na mechaniku :"_cp, answer); },
        "Disketa pro ČS a.s. je hotova. Vyjměte disketu z mechaniky."_cp, "Data pro ČS a.s. jsou hotova na mechanice "_cp);
    ShowReport("MZCSP");
    return true;
}

bool MakeKpcFile(const tKpcCompanyData& header) {
    Result<tBankFile> built = WriteKpcFile(header);
    if (!built) {
        ShowMessage(built.error());
        return false;
    }
    CopyToDrive(
        built.value().name, built.value().name,
        [](std::string& answer) {
            const bool ok = AskValues(20, 10, NoHelp, {" Vyberte mechaniku ", answer}, " Disketa pro ČSOB "_cp);
            answer = DialogResults(1);
            return ok;
        },
        "Disketa pro ČSOB je hotova. Vyjměte disketu z mechaniky."_cp, "Data pro ČSOB a.s. jsou hotova na mechanice "_cp);
    ShowReport("MZIP");
    return true;
}

void TfMZCSP::Header(std::string_view record) {
    if (record.size() == sizeof header_) std::memcpy(&header_, record.data(), sizeof header_);
}
void TfMZIPB::Header(std::string_view record) {
    if (record.size() == sizeof header_) std::memcpy(&header_, record.data(), sizeof header_);
}
TfMZCSP& fMZCSP() {
    static TfMZCSP window;
    return window;
}
TfMZIPB& fMZIPB() {
    static TfMZIPB window;
    return window;
}

void InstallBankFiles() {
    Modules().Register(handover::kSavingsBankCompanyData, []() -> TfSoub* { return fMzcspuz().OpenCompanyData(); });
    Modules().Register(handover::kSavingsBankHeader, [](std::string_view record) { fMZCSP().Header(record); });
    Modules().Register(handover::kSavingsBankFile, [] { fMZCSP().proved(); });
    Modules().Register(handover::kCsobCompanyData, []() -> TfSoub* { return fMzipuz().OpenCompanyData(); });
    Modules().Register(handover::kCsobHeader, [](std::string_view record) { fMZIPB().Header(record); });
    Modules().Register(handover::kCsobFile, [] { fMZIPB().proved(); });
}

}  // namespace zido

#include "reports/MZOPIS21.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <utility>

#include "closing/ClosingFiles.h"
#include "employees/EmployeeItems.h"
#include "employees/EmployeeSort.h"
#include "employees/PR.h"
#include "platform/os/end_request.h"
#include "registers/Kalendar.h"
#include "registers/ZdravPoj.h"
#include "reports/MZOPIS.h"
#include "reports/OFTX.h"
#include "services/common/dates.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/common/words.h"
#include "services/records/SickSlips.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

namespace {

constexpr std::string_view kStandingItemsFile = "PS.dta";
constexpr std::string_view kDeductionAccountsFile = "PSK.dta";
constexpr std::string_view kPayoutAccountsFile = "Mzkonta.dta";
constexpr std::string_view kInsurersFile = "zdravpoj.dta";
constexpr std::string_view kDeletedItemMark = "-----";
constexpr int kCreditWidth = 132;
constexpr int kMaxSickPeriods = 12;
// Slips beginning up to this many days before the leave date are left out.
constexpr long kSickLookBackDays = 380;
const std::string kCreditMargin(12, ' ');

std::string CreditNumber(std::string_view mask, long double v) { return FormatNum(mask, Real48(v)); }
std::string CreditNumberZero(std::string_view mask, long double v) { return FormatNumZero(mask, Real48(v)); }

bool CreditSamePerson(std::string_view a, std::string_view b) { return UpperCz(CutBlanks(a)) == UpperCz(CutBlanks(b)); }

// 'DDMMYYYY' as DD.MM.YYYY.
std::string CreditDate(std::string_view ddmmyyyy) {
    const std::string d = FitText(ddmmyyyy, 8);
    return d.substr(0, 2) + "." + d.substr(2, 2) + "." + d.substr(4, 4);
}

bool CreditDateMissing(std::string_view ddmmyyyy) { return StrToIntLoose(CutBlanks(ddmmyyyy)) == 0; }

std::string CreditKeyName(const tCreditKeyNames& names, int key, std::size_t width) {
    const std::string name = key > 0 && key < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(key)] : "";
    return FitText(name, width);
}

// The payee's account "number/bank code": blanks removed and padded for a
// statutory item, as stored for a contractual one; cut to 25.
std::string CreditAccount(const tDeductionAccount& a, bool statutory) {
    std::string text = (statutory ? RemoveBlanks(a.bankAccount.view()) : a.bankAccount.str()) + "/" + a.bankCode.str();
    if (text.size() > 25) text.resize(25);
    return statutory ? FitText(text, 25) : text;
}

const std::string_view kGroupDays[] = {"", "den", "dny"_cpv, "dny"_cpv, "dny"_cpv, "dní"_cpv, "dní"_cpv, "dní"_cpv,
                                      "dní"_cpv, "dní"_cpv};
const std::string_view kGroupYears[] = {"", "rok", "roky", "roky", "roky", "roků"_cpv, "roků"_cpv, "roků"_cpv,
                                       "roků"_cpv, "roků"_cpv};

std::string CreditGroupWords(std::string_view three) {
    std::string words = GroupInWords(three, WordForm::kMasculine);
    if (words.size() > 50) words.resize(50);
    return words;
}

std::string CreditPeriodCell(std::string_view ddmmyyyy) {
    if (ddmmyyyy.empty() || ddmmyyyy == "00000000") return std::string(10, ' ');
    return CreditDate(ddmmyyyy);
}

// The employee and employer block of both pages.
void CreditPersonBlock(const tCreditSheet& s, std::vector<std::string>& out) {
    const tEmployee& e = s.employee;
    const tCompany& c = s.company;
    out.push_back(kCreditMargin + "   TÝKÁ SE : "_cp + e.name.str() + "     NAR.: " + CreditDate(e.birthDate.view()));
    out.push_back(kCreditMargin + "     BYTEM : " + e.street.str() + std::string(10, ' '));
    out.push_back(kCreditMargin + "       " + e.postCode.str() + " " + e.town.str() + std::string(9, ' ') + "Č.OP : "_cp +
                  e.idCardNo.str());
    out.emplace_back();
    out.push_back(kCreditMargin + "ORGANIZACE : " + c.companyName.str() + "     IČO : "_cp + c.ico.str());
    out.push_back(kCreditMargin + "             " + c.street.str() + "   VAR.S.: " + c.socialVarSymbol.str());
    out.push_back(kCreditMargin + "       " + c.postCode.str() + " " + c.town.str());
}

void CreditBlankRows(int rows, std::vector<std::string>& out) {
    out.push_back(kCreditMargin + std::string(74, '-'));
    out.push_back(kCreditMargin + "|  | Dluh  | Celkem  | Měsíč. | Splaceno | Ve prospěch-jméno,adr.,č.účtu |"_cp);
    for (int i = 1; i <= rows; ++i) {
        out.push_back(kCreditMargin + "|--|-------|---------|--------|----------|-------------------------------|");
        out.push_back(kCreditMargin + "|" + std::to_string(i) + ".|       |         |        |          |" +
                      std::string(31, ' ') + "|");
    }
    out.push_back(kCreditMargin + std::string(74, '-'));
}

const std::string_view kStatutoryHeader =
    "PC       Dluh Splátka  Druh srážky              Účet pro splátku/kód  Var.s.     Spec.s.    KS   Číslo jednací"_cpv;

void CreditDeductionsPart(const tCreditSheet& s, std::vector<std::string>& out) {
    const tCreditDeductions& d = s.deductions;
    if (d.statutory.empty()) {
        CreditBlankRows(4, out);
        return;
    }
    out.emplace_back(1, '\x0F');
    out.emplace_back(kStatutoryHeader);
    out.push_back(std::string(132, '='));
    for (std::size_t i = 0; i < d.statutory.size(); ++i) {
        const tCreditItem& item = d.statutory[i];
        if (i + 1 == 16) {
            out.emplace_back(1, '\x0C');
            out.push_back("ZÁKONNÉ SRÁŽKY ZE ZIDO -pokračování, "_cp + s.employee.name.str());
            out.emplace_back(kStatutoryHeader);
            out.push_back(std::string(132, '='));
        }
        out.push_back(CreditNumberZero("@@", item.sequence) + " " + CreditNumber("#######.##", item.first) + " " +
                      CreditNumber("#######", item.second) + "  " + item.kind + " " + item.account + " " +
                      item.variableSymbol + " " + item.specificSymbol + " " + item.constantSymbol + " " +
                      item.reference);
        out.push_back(std::string(132, '-'));
    }
    out.emplace_back(1, '\x0E');
    out.emplace_back();
    out.push_back(kCreditMargin + "SMLUVNÍ ČÁSTKY ZE ZIDO - půjčky,pojistky,spoření"_cp);
    out.emplace_back();
    if (d.contractual.empty()) {
        CreditBlankRows(6, out);
        return;
    }
    out.push_back(kCreditMargin + "Splátka  Druh srážky          Účet pro srážku     /kód   Variabil.s  Specific.s.  KS"_cp);
    out.push_back(kCreditMargin + std::string(86, '='));
    for (const tCreditItem& item : d.contractual) {
        out.push_back(kCreditMargin + CreditNumber("#######", item.first) + "  " + item.kind + " " + item.account +
                      "  " + item.variableSymbol + "  " + item.specificSymbol + "  " + item.constantSymbol);
        out.push_back(kCreditMargin + std::string(86, '-'));
    }
}

// The texts of a chosen supplementary text that hold more than blanks.
void CreditTextLines(const std::array<std::string, 10>& text, std::vector<std::string>& out) {
    for (const std::string& line : text)
        if (!RemoveBlanks(line).empty()) out.push_back(line);
}

// The sick slips of the employee after the limit date, from both files.
Status CreditSlips(std::string_view personalNo, const std::string& limit, std::vector<tSickPeriod>& slips) {
    const auto take = [&](std::string_view pno, std::string_view kind, std::string_view from, std::string_view to,
                          long double days) {
        if (!CreditSamePerson(pno, personalNo) || kind != "NEMOC") return;
        if (DdmmyyyyToYyyymmdd(from) <= limit) return;
        slips.push_back({std::string(from), std::string(to), days});
    };
    {
        const std::string path = DataPath(std::string(kSlip2008File));
        ScopedDataLock lock(path, "R");
        std::vector<tSickSlip2008> all;
        if (Status s = ReadRecords(path, all); !s) return s;
        for (const tSickSlip2008& r : all)
            take(r.personalNo.view(), r.kind.view(), r.fromDate.view(), r.toDate.view(),
                 static_cast<long double>(r.calendarDays));
    }
    const std::string path = DataPath(std::string(kSlip2009File));
    ScopedDataLock lock(path, "R");
    std::vector<tSickSlip2009> all;
    if (Status s = ReadRecords(path, all); !s) return s;
    for (const tSickSlip2009& r : all)
        take(r.personalNo.view(), r.kind.view(), r.fromDate.view(), r.toDate.view(),
             static_cast<long double>(r.calendarDays));
    return {};
}

std::int32_t CreditCalendarDays(std::string_view from, std::string_view to) {
    std::int32_t off = 0, working = 0, holidays = 0;
    fKalendar().svatky(from, to, off, working, holidays);
    return off + working;
}

// One of the three files of the clean-up: the employee's records changed
// and the whole file written in one step under its write lock.
template <class Record, class Change>
Status CreditCancelIn(std::string_view file, std::string_view personalNo, Change change) {
    const std::string path = DataPath(std::string(file));
    if (!FileIsThere(path)) return {};
    ScopedDataLock lock(path, "W");
    if (!lock.Granted()) return Status::Failed("Soubor "_cp + std::string(file) + " drží jiná stanice."_cp);
    std::vector<Record> records;
    if (Status s = ReadRecords(path, records); !s) return s;
    bool changed = false;
    for (Record& r : records) {
        if (!CreditSamePerson(r.personalNo.view(), personalNo)) continue;
        change(r);
        changed = true;
    }
    if (!changed) return {};
    return ReplaceWhole(path, BytesOf(records));
}

}  // namespace

Result<tCreditDeductions> CollectDeductions(std::string_view personalNo, const tCreditKeyNames& keyNames) {
    tCreditDeductions out;
    const std::string itemsPath = DataPath(std::string(kStandingItemsFile));
    const std::string accountsPath = DataPath(std::string(kDeductionAccountsFile));
    std::vector<tStandingItem> items;
    std::vector<tDeductionAccount> accounts;
    {
        ScopedDataLock lock(itemsPath, "R");
        if (Status s = ReadRecords(itemsPath, items); !s) return s;
    }
    if (items.empty()) return out;
    {
        ScopedDataLock lock(accountsPath, "R");
        if (Status s = ReadRecords(accountsPath, accounts); !s) return s;
    }
    std::vector<const tStandingItem*> mine;
    for (const tStandingItem& i : items)
        if (CreditSamePerson(i.personalNo.view(), personalNo)) mine.push_back(&i);
    std::stable_sort(mine.begin(), mine.end(), [](const tStandingItem* a, const tStandingItem* b) {
        return ItemSortKey(a->personalNo.view(), a->key, a->sequence) <
               ItemSortKey(b->personalNo.view(), b->key, b->sequence);
    });
    for (const tStandingItem* item : mine) {
        if (static_cast<long double>(item->amount) <= 0.9L) continue;
        const auto account = std::find_if(accounts.begin(), accounts.end(), [&](const tDeductionAccount& a) {
            return CreditSamePerson(a.personalNo.view(), personalNo) && a.key == item->key &&
                   a.sequence == item->sequence;
        });
        if (account == accounts.end()) continue;
        const int key = item->key;
        tCreditItem c;
        // The symbols in their columns, padded to their widths.
        c.variableSymbol = FitText(account->variableSymbol.view(), 10);
        c.specificSymbol = FitText(account->specificSymbol.view(), 10);
        c.constantSymbol = FitText(account->constantSymbol.view(), 4);
        const long double amount = static_cast<long double>(item->amount);
        if (key == 57 || key == 64 || key == 66) {
            c.first = amount;
            c.account = CreditAccount(*account, true);
            c.kind = key == 64 ? FitText(item->costCentre.view(), 5) + " " + CreditKeyName(keyNames, key, 14)
                               : CreditKeyName(keyNames, key, 20);
            c.reference = FitText(account->caseNumber.view(), 30);
            c.sequence = account->sequence;
            out.statutory.push_back(std::move(c));
        } else if (key >= 361 && key <= 363) {
            c.second = amount;
            c.account = CreditAccount(*account, true);
            c.kind = CreditKeyName(keyNames, key, 20);
            out.statutory.push_back(std::move(c));
        } else if (key >= 365 && key <= 377 && key != 374) {
            c.first = amount;
            c.account = CreditAccount(*account, false);
            c.kind = CreditKeyName(keyNames, key, 20);
            out.contractual.push_back(std::move(c));
        }
    }
    return out;
}

tCreditPeriod EmploymentPeriod(std::string_view hireDate, std::string_view leaveDate) {
    if (CreditDateMissing(hireDate) || CreditDateMissing(leaveDate)) return {};
    const std::int32_t t = CreditCalendarDays(hireDate, leaveDate);
    if (t <= 0) return {};
    return {t / 365, t % 365};
}

std::string YearsDaysInWords(int years, int days) {
    const std::string y = FormatNumZero("@@@", Real48(static_cast<long double>(years)));
    const std::string d = FormatNumZero("@@@", Real48(static_cast<long double>(days)));
    // The word's form by the count as Czech has it: none for nothing, one,
    // two to four, and five and more, the teens and the whole tens among
    // them ("dvanáct roků", "deset dní"); the forms of the tables lie at 0,
    // 1, 2 and 5.
    const auto form = [](int n) -> std::size_t {
        if (n <= 0) return 0;
        if (n % 100 >= 11 && n % 100 <= 19) return 5;
        if (n % 10 == 1) return 1;
        if (n % 10 >= 2 && n % 10 <= 4) return 2;
        return 5;
    };
    return CreditGroupWords(y) + std::string(kGroupYears[form(years)]) + CreditGroupWords(d) +
           std::string(kGroupDays[form(days)]);
}

std::string EmploymentKindText(std::string_view leaveDate, std::string_view activityKind,
                               std::string_view employedUntil) {
    const std::string until = FitText(employedUntil, 10);
    const std::string term = RemoveBlanks(until).empty() ? " na dobu neurčitou "_cp : " na dobu určitou do "_cp + until;
    const int leaveYear = StrToIntLoose(FitText(leaveDate, 8).substr(4, 4));
    const std::string kind = FitText(activityKind, 5);
    std::string label;
    if (leaveYear < 2009) {
        static const std::string_view kKinds[] = {
            "Hlavní pracovní poměr"_cpv, "Vedlejší pracovní poměr"_cpv, "Vedlejší pracovní poměr"_cpv,
            "Dohoda o pracovní činnosti"_cpv, "", "Nepravidelná výpomoc"_cpv, "Dohoda o pracovní činnosti"_cpv,
            "Společník s.r.o. nebo komandista"_cpv, "Čen družstva"_cpv, "Domácký pracovník"_cpv, "Učni,žáci"_cpv,
            "Dohoda o provedení práce"_cpv, ""};
        int n = StrToIntLoose(CutBlanks(kind));
        if (n == 99) n = 10;
        if (n > 12) n = 12;
        // A kind the table does not know (a negative number) has no text.
        if (n >= 0) label = std::string(kKinds[n]);
    } else {
        const char c = kind[0];
        const std::string two = kind.substr(0, 2);
        const bool digits = std::isdigit(static_cast<unsigned char>(two[0])) != 0 &&
                            (std::isdigit(static_cast<unsigned char>(two[1])) != 0 || two[1] == ' ');
        const int k = digits ? StrToIntLoose(CutBlanks(two)) : 0;
        if (k >= 1 && k <= 6) label = std::string(1, c) + "-Pracovní poměr"_cp;
        if (c >= 'A' && c <= 'J') label = std::string(1, c) + "Dohoda o prac.čin."_cp;
        switch (c) {
        case 'K': label = "K-Dobr.fpr.veta.peč.sl."_cp; break;
        case 'L': label = "L-Domácký prac"_cp; break;
        case 'M': label = "M-Pěstouni"_cp; break;
        case 'N': label = "N-Smluvní zam."_cp; break;
        case 'O': label = "O-Čl.družst.§5 a)b.4"_cp; break;
        case 'P': label = "P-Čl.družst.§5 odst.1x)"_cp; break;
        case 'R': label = "R-Likvidátor"_cp; break;
        case 'S': label = "S-Společník"_cp; break;
        default: break;
        }
        if (k == 11) label = two + "-Doh.o prov.práce"_cp;
        if (k == 99) label = two + "-Žáci,učni"_cp;
    }
    return label + term;
}

Result<tSickPeriods> CollectSickPeriods(std::string_view personalNo, std::string_view leaveDate) {
    tSickPeriods out;
    if (CreditDateMissing(leaveDate)) return out;
    const std::string limit = DdmmyyyyToYyyymmdd(AddDays(leaveDate, -kSickLookBackDays));
    std::vector<tSickPeriod> slips;
    if (Status s = CreditSlips(personalNo, limit, slips); !s) return s;
    std::stable_sort(slips.begin(), slips.end(), [](const tSickPeriod& a, const tSickPeriod& b) {
        return DdmmyyyyToYyyymmdd(a.from) > DdmmyyyyToYyyymmdd(b.from);
    });
    for (std::size_t i = 0; i < slips.size(); ++i) {
        const tSickPeriod& e = slips[i];
        if (i > 0 && CreditCalendarDays(e.to, slips[i - 1].from) <= 2) {
            tSickPeriod& current = out.periods.back();
            current.from = e.from;
            if (DdmmyyyyToYyyymmdd(e.to) > DdmmyyyyToYyyymmdd(current.to)) current.to = e.to;
            current.days += e.days;
            continue;
        }
        if (static_cast<int>(out.periods.size()) == kMaxSickPeriods) {
            out.overflow = true;
            break;
        }
        out.periods.push_back(e);
    }
    return out;
}

std::vector<std::string> CreditSheetPage(const tCreditSheet& s) {
    const tEmployee& e = s.employee;
    std::vector<std::string> out;
    out.emplace_back(1, '\x0C');
    out.emplace_back(1, '\x0E');
    out.emplace_back();
    out.push_back(kCreditMargin + "     ***    POTVRZENÍ O ZAMĚSTNÁNÍ - ZÁPOČTOVÝ LIST   ***"_cp);
    out.push_back(kCreditMargin + "     " + std::string(52, '='));
    CreditPersonBlock(s, out);
    out.push_back(kCreditMargin + "V NAŠÍ ORGANIZACI BYL ZAMĚSTNÁN OD : "_cp + CreditDate(e.hireDate.view()) + "  DO : " +
                  CreditDate(e.leaveDate.view()));
    const tCreditPeriod period = EmploymentPeriod(e.hireDate.view(), e.leaveDate.view());
    out.emplace_back();
    out.push_back(kCreditMargin + "KE DNI SKONČENÍ PRACOVNÍHO POMĚRU BYLO ZAPOČÍTÁNO ROKŮ : "_cp +
                  CreditNumberZero("##", period.years) + " ,DNÍ : "_cp + CreditNumberZero("###", period.days));
    out.emplace_back();
    out.push_back(kCreditMargin + "SLOVY :           " + YearsDaysInWords(period.years, period.days));
    out.push_back(kCreditMargin + std::string(74, '='));
    out.push_back(kCreditMargin + "DRUH PRACOVNÍHO POMĚRU :   "_cp +
                  EmploymentKindText(e.leaveDate.view(), e.activityKind.view(), e.employedUntil.view()));
    out.push_back(kCreditMargin + "DENNÍ PRACOVNÍ ÚVAZEK :    "_cp +
                  CreditNumberZero("##.#", std::fabs(static_cast<long double>(e.dailyHours))));
    out.push_back(kCreditMargin + "DRUH KONANÝCH PRACÍ :      "_cp + e.occupation.str());
    out.push_back(kCreditMargin + "DOSAŽENÁ KVALIFIKACE :     "_cp + e.education.str());
    out.push_back(kCreditMargin + "POJIŠTĚN U ZDRAVOTNÍ POJ.: "_cp + s.insurerName);
    out.push_back(kCreditMargin + "Jiná sdělení : "_cp);
    CreditTextLines(s.firstText, out);
    out.emplace_back();
    out.push_back(kCreditMargin + "ZÁKONNÉ SRÁŽKY ZE ZIDO "_cp);
    out.emplace_back();
    CreditDeductionsPart(s, out);
    out.emplace_back();
    out.push_back(kCreditMargin + "Další sdělení : "_cp);
    CreditTextLines(s.secondText, out);
    for (int i = 0; i < 6; ++i) out.emplace_back();
    out.push_back(kCreditMargin + "  ...............................                 ............   ");
    out.push_back(kCreditMargin + "   Podpis zaměstnavatele,razítko                      datum"_cp);
    return out;
}

std::vector<std::string> IncapacityPage(const tCreditSheet& s) {
    std::vector<std::string> out;
    out.emplace_back(1, '\x0C');
    out.push_back(kCreditMargin +
                  "     POTVRZENÍ ZE ZAMĚSTNÁNÍ - PRO ZÁPOČET PŘEDCHOZÍCH DOB PRACOVNÍCH NESCHOPNOSTÍ"_cp);
    out.push_back(kCreditMargin + "     " + std::string(77, '='));
    CreditPersonBlock(s, out);
    out.emplace_back();
    out.emplace_back();
    out.push_back(kCreditMargin + "    Přehl.prac.nesch. spadajících do doby jednoho roku před skončením zam."_cp);
    out.push_back(kCreditMargin + "    neuvádějí se prac.nesch.způs.prac.úr., nemoci z pov., naříz.karantény"_cp);
    out.push_back(kCreditMargin + std::string(74, '-'));
    out.push_back(kCreditMargin + "|  Pracovní neschopnosti  |  Počet  |   Pracovní neschopnosti  |  Počet  |"_cp);
    out.push_back(kCreditMargin + "|  od           do        | kal.dní |   od           do        | kal.dní |"_cp);
    out.push_back(kCreditMargin + "|-------------------------|---------|--------------------------|---------|");
    const std::string separator =
        kCreditMargin + "|------------|------------|---------|-------------|------------|---------|";
    const std::vector<tSickPeriod>& p = s.sick.periods;
    if (p.empty()) {
        for (int i = 0; i < 3; ++i) {
            if (i > 0) out.push_back(separator);
            out.push_back(kCreditMargin + "|            |            |         |             |            |         |");
        }
    } else {
        const std::size_t rows = p.size() / 2 + 1;
        // A slot past the last period prints empty.
        const auto slot = [&](std::size_t i) { return i < p.size() ? p[i] : tSickPeriod{}; };
        for (std::size_t i = 0; i < rows; ++i) {
            if (i > 0) out.push_back(separator);
            const tSickPeriod left = slot(i), right = slot(rows + i);
            out.push_back(kCreditMargin + "| " + CreditPeriodCell(left.from) + " | " + CreditPeriodCell(left.to) + " |" +
                          CreditNumber("#######", left.days) + "  |  " + CreditPeriodCell(right.from) + " | " +
                          CreditPeriodCell(right.to) + " |" + CreditNumber("#######", right.days) + "  |");
        }
    }
    out.push_back(kCreditMargin + std::string(74, '-'));
    out.emplace_back();
    out.push_back(kCreditMargin + "Jiná sdělení : "_cp);
    for (int i = 0; i < 7; ++i) out.emplace_back();
    out.push_back(kCreditMargin + "  ...............................                 ............   ");
    out.push_back(kCreditMargin + "   Podpis zaměstnavatele,razítko                      datum   "_cp);
    return out;
}

Status CancelEmployeeItems(std::string_view personalNo) {
    const std::string dots(20, '.');
    if (Status s = CreditCancelIn<tStandingItem>(kStandingItemsFile, personalNo,
                                                 [](tStandingItem& r) {
                                                     r.amount = Real48(0);
                                                     r.costCentre = std::string(kDeletedItemMark);
                                                 });
        !s)
        return s;
    if (Status s = CreditCancelIn<tDeductionAccount>(kDeductionAccountsFile, personalNo,
                                                     [&](tDeductionAccount& r) { r.bankAccount = dots; });
        !s)
        return s;
    return CreditCancelIn<tPayoutAccount>(kPayoutAccountsFile, personalNo,
                                          [&](tPayoutAccount& r) { r.account = dots; });
}

std::array<std::string, 100> InsurerNames() {
    std::array<std::string, 100> names;
    const std::string path = DataPath(std::string(kInsurersFile));
    ScopedDataLock lock(path, "R");
    std::vector<tHealthInsurer> all;
    if (Status s = ReadRecords(path, all); !s) {
        ShowMessage(s.error());
        return names;
    }
    for (const tHealthInsurer& r : all) {
        const int code = StrToIntLoose(CutBlanks(r.insurerNo.view()));
        if (code >= 0 && code < 100) names[static_cast<std::size_t>(code)] = r.insurerName.str();
    }
    return names;
}

void TfMZOPIS21::delej() {
    insurers_ = InsurerNames();
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    list.SetHelpLine(std::string(kEmployeeKeyLine));
    list.SetPicking(true);
    list.Redraw();
    for (;;) {
        if (os::EndRequested()) break;
        list.ShowModal();
        const int record = list.PickedRecord();
        if (list.GetKeyCode() == 27 || record < 1) break;
        list.ReadEmployee(record);
        const tEmployee employee = list.Record();
        PrintCreditSheet(employee);
    }
    list.SetPicking(false);
    list.Finish();
}

void TfMZOPIS21::PrintCreditSheet(const tEmployee& employee) {
    tCreditSheet sheet;
    sheet.employee = employee;
    sheet.company = fMZOPIS().Context().companyRecord;
    sheet.insurerName = insurers_[employee.healthInsurer < 100 ? employee.healthInsurer : 0];
    sheet.firstText = ChooseSupplementaryText(kCreditSheetTexts, kFirstTextCaption);
    sheet.secondText = ChooseSupplementaryText(kCreditSheetTexts, kSecondTextCaption);
    if (CreditDateMissing(employee.hireDate.view())) ShowMessage(kNoHireDate);
    if (CreditDateMissing(employee.leaveDate.view())) ShowMessage(kNoLeaveDate);
    const std::string pno = employee.personalNo.str();
    Result<tCreditDeductions> deductions = CollectDeductions(pno, fMZOPIS().Context().keyNames);
    if (!deductions) {
        ShowMessage(deductions.error());
        return;
    }
    sheet.deductions = std::move(deductions.value());
    Result<tSickPeriods> sick = CollectSickPeriods(pno, employee.leaveDate.view());
    if (!sick) {
        ShowMessage(sick.error());
        return;
    }
    sheet.sick = std::move(sick.value());
    if (sheet.sick.overflow) ShowMessage(kTooManyPeriods);

    OpenReport(kCreditSheetReport, kCreditWidth);
    for (const std::string& line : CreditSheetPage(sheet)) ReportLine(line);
    for (const std::string& line : IncapacityPage(sheet)) ReportLine(line);
    CloseReport();
    // The sheet prints in elite letters; the station's own density stays.
    SetReportDensity(kCreditSheetReport, kCreditSheetDensity);
    ShowReport(kCreditSheetReport);

    if (!AskYesNo(0, 0, kCancelItemsQuestion)) return;
    if (Status done = CancelEmployeeItems(pno); !done) ShowMessage(done.error());
}

TfMZOPIS21& fMZOPIS21() {
    static TfMZOPIS21 window;
    return window;
}

}  // namespace zido

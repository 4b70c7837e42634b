#include "sickness/ClaimPrefill.h"

#include <algorithm>
#include <cmath>

#include "employees/MzKonta.h"
#include "employees/MzPS.h"
#include "registers/Cis60.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/identifiers.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "sickness/ClaimSources.h"
#include "sickness/Nl2009op.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/NumberValues.h"

namespace zido {

namespace {

// The months of the rows of the form.
constexpr int kPrefillRows = 12;
// The student mark of the standing items.
constexpr std::uint16_t kStudentKey = 287;

std::string MonthRow(int m) { return FormatNum("##.", Real48(static_cast<long double>(m))); }

// A number of a date's characters; 0 for a date too short to hold them.
int DatePart(std::string_view date, std::size_t pos, std::size_t n) {
    return date.size() >= pos + n ? StrToIntLoose(date.substr(pos, n)) : 0;
}

bool IsCareCase(std::string_view kind) {
    const std::string k = RemoveBlanks(kind);
    return k == "OCR" || k == "DLOOS";
}

}  // namespace

std::string OfferedEventStart(const tSickSlip2009& slip) {
    const long prior = std::lround(static_cast<double>(StrToFloatLoose(FormatNum("#####", slip.continuedDays))));
    return AddDays(slip.fromDate.view(), -prior);
}

bool InSchoolHolidays(std::string_view from, std::string_view to) {
    if (DateInvalid(from) || CutBlanks(from).empty()) return false;
    const std::string year = std::string(from.substr(4, 4));
    const long first = DateToDays("0107" + year), last = DateToDays("3108" + year);
    const long f = DateToDays(from);
    if (f < first || f > last) return false;
    if (CutBlanks(to).empty() || CutBlanks(to) == "00000000") return true;
    const long t = DateToDays(to);
    return t >= f && t <= last;
}

std::string_view ClaimBenefitOfCase(std::string_view kind) {
    switch (Slip2009CaseIndex(kind)) {
        case 3: return "OSE";
        case 4: return "PPM";
        case 5: return "OPP";
        case 10: return "DLO";
        case 11: return "VPM";
        default: return "NEM";
    }
}

std::vector<KeyFileEntry> ClaimAttachmentKeys(const tSickSlip2009& slip, const tClaimSources& src) {
    std::vector<KeyFileEntry> keys;
    const std::string_view benefit = ClaimBenefitOfCase(slip.kind.view());
    // The employer's marks of the second page differ by form: the sickness
    // and compensatory allowance forms ask all of them, the maternity form
    // has its own boxes of the pension and the execution, the care forms ask
    // only about a student, the paternity form about none.
    const bool sicknessMarks = benefit == "NEM" || benefit == "VPM";
    const bool maternity = benefit == "PPM";
    const bool studentAsked = sicknessMarks || benefit == "DLO" || benefit == "OSE";
    const auto set = [&keys, maternity](std::string key, std::string value) {
        if (maternity) {
            static const std::pair<std::string_view, std::string_view> kMaternityBoxes[] = {
                {"eda", "ePo"}, {"edn", "eNepo"}, {"eexeka", "eJeExe"}, {"eexekn", "eNeniExe"}, {"einsoln", "eNeniIns"}};
            for (const auto& [from, to] : kMaternityBoxes)
                if (key == from) key = to;
        }
        keys.push_back({std::move(key), std::move(value)});
    };
    const tEmployee& e = src.employee;
    if (src.company) {
        const tCompany& c = *src.company;
        set("efirma", c.companyName.str());
        set("eico", c.ico.str());
        set("evs", c.socialVarSymbol.str());
        set("evyplnil", c.accountant.str());
        set("etel", c.phone.str());
        set("email", c.mail.str());
    }
    if (src.office) {
        set("ekod", src.office->osszDistrict.str());
        set("ekde", CutBlanksRight(src.office->osszName.view()));
    }
    const std::string state = UpperCz(RemoveBlanks(e.foreignInsState.view()));
    if (!state.empty() && state != "SK") set("ezahr", "X");
    set("enemr", slip.decisionNo.str());

    const std::vector<std::string> words = NameWords(slip.name.view());
    set("eprac", words.size() > 0 ? words[0] : std::string());
    set("ejm", words.size() > 1 ? words[1] : std::string());
    set("erc", BirthNumberDigits(slip.birthNo.view()));
    // A date the card leaves empty is an empty box, never "00.00.0000".
    set("eprijat", NoDate(e.hireDate.view()) ? std::string(9, ' ') : DottedDate(e.hireDate.view()));
    set("eprop", NoDate(e.leaveDate.view()) ? std::string(9, ' ') : DottedDate(e.leaveDate.view()));
    const std::string kind = RemoveBlanks(e.activityKind.view());
    set("edruh", kind.starts_with("11") ? std::string("T") : kind.substr(0, 1));

    const tDecisivePeriod& p = src.period;
    const int startM = DatePart(p.from, 2, 2), startY = DatePart(p.from, 4, 4);
    const int endM = DatePart(p.to, 2, 2), endY = DatePart(p.to, 4, 4);
    if (p.determined) {
        set("eod", DottedDate(p.from));
        set("edo", DottedDate(p.to));
    } else {
        const int m = DatePart(src.eventStart, 2, 2), y = DatePart(src.eventStart, 4, 4);
        set("eod", DottedDate(src.eventStart));
        set("edo", FormatNumZero("@@", MonthLength(m, y)) + "." + FormatNumZero("@@", m) + "." + FormatNumZero("@@@@", y));
    }
    int m = p.determined ? startM : 0, y = p.determined ? startY : 0;
    for (int k = 1; k <= kPrefillRows; ++k) {
        const std::string n = std::to_string(k);
        if (k > 1) {
            if (++m > 12) {
                m = 1;
                y = startY + 1;
            }
            if ((y == endY && m > endM) || y == 0) m = y = 0;
            if (y * 100 + m > endY * 100 + endM) {
                set("eo" + n, std::string(2, ' '));
                set("eor" + n, std::string(4, ' '));
                set("ep" + n, std::string(9, ' '));
                set("evd" + n, std::string(9, ' '));
                continue;
            }
        }
        const std::size_t i = static_cast<std::size_t>(std::clamp(m, 0, 12));
        set("eo" + n, MonthRow(m));
        set("eor" + n, FormatNum("####", Real48(static_cast<long double>(y))));
        set("ep" + n, FormatNum("########@", Real48(p.income[i])));
        set("evd" + n, FormatNum("########@", Real48(p.excludedDays[i])));
    }

    set("eano", " ");
    set("ene", "X");
    set("ehod", " ");
    const std::string pension = CutBlanks(e.pension.view());
    if (!sicknessMarks && !maternity) {
        // The form of the case has no pension box.
    } else if (!pension.empty() && pension.front() != 'N') {
        set("eda", "X");
        set("edn", " ");
        set("edruhduch", pension.substr(0, 1));
    } else {
        set("eda", " ");
        set("edn", " ");
        set("edruhduch", std::string(10, ' '));
    }
    if (sicknessMarks) {
        set("em", " ");
        set("en", " ");
    }

    const std::string_view activity = e.activityKind.view();
    if (!studentAsked) {
        // The form of the case does not ask about a student.
    } else if (activity.starts_with("99") || (activity.size() >= 5 && activity[4] == 'S') || src.hasStudentItem) {
        set("eza", "X");
        // The school holidays are asked only on the sickness forms.
        if (!sicknessMarks) {
        } else if (InSchoolHolidays(slip.fromDate.view(), slip.toDate.view())) set("epa", "X");
        else set("epn", " ");
    } else {
        set("ezn", " ");
    }

    // An execution of the last month is marked; whether the employee is in
    // insolvency the payroll does not know, and that stays for the user.
    const std::size_t endMonth = static_cast<std::size_t>(std::clamp(endM, 0, 12));
    if (!sicknessMarks && !maternity) {
        // The form of the case asks about neither.
    } else if (IsNonZero(Real48(p.deductions[endMonth]))) {
        set("eexeka", "X");
    } else {
        set("eexekn", " ");
        set("einsoln", " ");
    }

    if (e.payMethod == 1 && src.account) {
        set("eucr", "X");
        const BankAccountParts parts = SplitBankAccount(src.account->account.view());
        const std::string prefix = CutZeros(parts.prefix), number = CutZeros(parts.number);
        set("eupredc", prefix.empty() ? std::string(6, ' ') : prefix);
        set("eucu", number);
        set("eukodb", src.account->bankCode.str());
        set("euspecs", RemoveBlanks(src.account->specificSymbol.view()));
    } else if (e.payMethod == 0) {
        set("epoukazka", "X");
        const StreetAndNumber street = SplitStreetNumber(e.street.view());
        set("eulice", street.street);
        set("ecd", street.number);
        set("eobec", CutBlanksRight(e.town.view()));
        set("ePSC", e.postCode.str());
    }
    set("eDuvod", std::string(60, ' '));
    // Whether the claim of a care case starts: only the care and maternity
    // forms have the box.
    if (maternity || benefit == "DLO" || benefit == "OSE") set("eDlOOS", IsCareCase(slip.kind.view()) ? "X" : " ");
    return keys;
}

void PrefillClaimAttachment(const tSickSlip2009& slip) {
    tClaimSources src;
    if (Status s = ReadCaseSources(slip, "příloha k žádosti"_cp, src.employee, src.company, src.office); !s) {
        ShowMessage(s.error());
        return;
    }
    Result<SheetKeyTable> sheetKeys = LoadSheetKeyTable();
    if (!sheetKeys) {
        ShowMessage(sheetKeys.error());
        return;
    }
    if (src.employee.payMethod == 1) {
        std::vector<tPayoutAccount> accounts;
        if (Status s = ReadDataRecords(kPayoutAccountsFile, accounts); !s) {
            ShowMessage(s.error());
            return;
        }
        for (const tPayoutAccount& a : accounts)
            if (UpperCz(a.personalNo.view()) == UpperCz(slip.personalNo.view()) &&
                a.account.view() != std::string(20, '.')) {
                src.account = a;
                break;
            }
    }
    {
        std::vector<tStandingItem> items;
        ScopedDataLock lock(DataPath(kStandingItemsFile), "R");
        if (Status s = ReadDataRecords(kStandingItemsFile, items); !s) {
            ShowMessage(s.error());
            return;
        }
        src.hasStudentItem = std::any_of(items.begin(), items.end(), [&](const tStandingItem& i) {
            return UpperCz(i.personalNo.view()) == UpperCz(slip.personalNo.view()) && i.key == kStudentKey &&
                   i.sequence == 0 && i.costCentre.view() != "-----";
        });
    }

    // The social event began on the slip's first day unless the slip
    // continues an earlier incapacity; the user may correct it. Esc leaves
    // the claim as it was: the key file of the last claim is not cleared
    // and no page is shown.
    const std::string offered = OfferedEventStart(slip);
    if (!AskCheckedValues(10, 14, NoHelp, {"DDMMRRRR", offered}, "Sociální událost započala "_cp,
                          {PairKind{.pair = 1, .kind = ValueKind::kDate8}}))
        return;
    src.eventStart = RemoveBlanks(DialogResults(1));
    // No date at all: the event began on the day offered.
    if (src.eventStart.empty() || src.eventStart == "00000000") {
        ShowMessage("Datum počátku sociální události není vyplněno, použije se "_cp + offered + ".");
        src.eventStart = offered;
    }

    tDecisiveInput in{.eventStart = src.eventStart,
                      .hireDate = src.employee.hireDate.str(),
                      .leaveDate = src.employee.leaveDate.str(),
                      .activityKind = src.employee.activityKind.str(),
                      .excludedDayKeys = {}};
    for (int key = 1; key <= 30; ++key)
        if (sheetKeys->present.test(static_cast<std::size_t>(key)) &&
            SheetKeyTable::Set(sheetKeys->records[static_cast<std::size_t>(key)].inSocialBase))
            in.excludedDayKeys.set(static_cast<std::size_t>(key));
    src.period = FindDecisivePeriod(in, [&](int year) { return ArchivedYear(year, slip.personalNo.view()); });
    for (const std::string& m : src.period.messages) ShowMessage(m);
    if (!src.period.failure.ok()) ShowMessage(src.period.failure.error());

    if (int rc = ParStartEmpty(kClaimKeyFile)) {
        ShowMessage("Soubor "_cp + std::string(kClaimKeyFile) + " nelze smazat (chyba "_cp + std::to_string(rc) +
                    "), příloha k žádosti se nevyplní."_cp);
        return;
    }
    for (const KeyFileEntry& k : ClaimAttachmentKeys(slip, src)) ParSet(kClaimKeyFile, k.key, k.value);
    if (!src.period.determined) ShowMessage("Nezapomeňte na druhé straně tiskopisu vyplnit pravděpodobnou výši příjmu."_cp);

    if (const auto* show = Modules().Find(kShowClaimPages)) (*show)(ClaimBenefitOfCase(slip.kind.view()));
    else ShowNotAvailable("Příloha k žádosti o dávku"_cp);
}

void InstallClaimPrefill() { Modules().Register(kPrefillClaimAttachment, PrefillClaimAttachment); }

}  // namespace zido

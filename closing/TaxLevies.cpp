#include "closing/TaxLevies.h"

#include "payments/Levies.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

std::string Two(int n) { return FormatNum("@@", n); }

bool Blank(std::string_view file, std::string_view key) { return RemoveBlanks(ParGet(file, key)).empty(); }

void SetWhenBlank(std::string_view file, std::string_view key, std::string_view value) {
    if (Blank(file, key)) ParSet(file, key, value);
}

Status Post(std::string_view code, long double amount, int month, bool& appended) {
    BeforeRecapWrite();
    Result<bool> posted = PostLevyAmount(code, amount, month);
    if (!posted) return posted.status();
    appended = appended || posted.value();
    return Status{};
}

// The amount to remit as the advance-tax administration leaves it; the
// computed amount when the administration is not there or gave no answer.
// A ledger it could not read or write (told by the administration) fails
// the step: nothing is said of an answer, nothing is posted.
Result<long double> HandOverAdvanceTax(const tKeyTotals& t, long double computed, int month, int year) {
    const std::string_view keys = kAdvanceTaxKeys;
    for (int key : {330, 331, 334, 336, 337})
        ParSet(keys, "KL" + std::to_string(key), FormatNum("##########", t[key]));
    // The administration appends the month's record: a step done again
    // finds the month marked and reads the answer it left. The month is
    // marked only when the administration entered it (its answer is there):
    // a month it could not enter (a full disk, a refused lock, told by the
    // administration) is handed over again by the step done again, in the
    // same run as after a restart.
    const std::string period = Two(month) + std::to_string(year);
    if (ParGet(keys, "PREDANO") != period) {
        const auto* take = Modules().Find(kAdvanceTaxFromRecap);
        if (!take) {
            WriteProtocol("Správa zálohové daně není k dispozici: odvod DANZ zůstává vypočtený."_cp);
            return computed;
        }
        BeforeRecapWrite();
        ParFlush();
        ParSet(keys, "ODVOD", "");
        if (Status taken = (*take)(); !taken) return taken;
        if (!RemoveBlanks(ParGet(keys, "ODVOD")).empty()) ParSet(keys, "PREDANO", period);
        BeforeRecapWrite();
        ParFlush();
    }
    const std::string answer = ParGet(keys, "ODVOD");
    if (RemoveBlanks(answer).empty()) {
        ShowMessage("Správa zálohové daně nevrátila částku k odvodu, do odvodu DANZ zapisuji vypočtenou zálohu "_cp +
                    RemoveBlanks(FormatNum("##########-", computed)) + " " + Settings().CurrencyCode + ".");
        return computed;
    }
    return StrToFloatLoose(answer);
}

void FillBonusRequest(const tKeyTotals& t, const tCompany& co, int month, int year) {
    const std::string file = DataPath(std::string(kTaxBonusRequestKeys));
    const long double bonus = t[336] - t[337], advance = t[334];
    const std::string address = CutBlanksRight(co.street.str()) + ", " + CutBlanksRight(co.town.str()) + ", " +
                                co.postCode.str();
    const int nextMonth = month == 12 ? 1 : month + 1, nextYear = month == 12 ? year + 1 : year;
    // DD.MM.RRRR, the day in two digits as the request's date box takes it.
    const std::string payDate =
        Two(StrToIntLoose(co.payday.str())) + "." + Two(nextMonth) + "." + FormatNum("####", nextYear);
    // The office addressed is left to the page, which names the office of
    // the firm's parameters, the one the file for the portal goes to.
    const std::string dic = CutBlanksRight(co.dic.str());
    if (dic.size() > 8) SetWhenBlank(file, "eDIC", dic.substr(2, 16));
    SetWhenBlank(file, "eFIRMA", co.companyName.str());
    SetWhenBlank(file, "eADRESA", address);
    SetWhenBlank(file, "eTELEFON", co.phone.str());
    ParSet(file, "eME", Two(month));
    ParSet(file, "eROK", FormatNum("####", year));
    ParSet(file, "eML336", FormatNum("### ###", bonus));
    ParSet(file, "eSTACILO", FormatNum("### ###", advance));
    ParSet(file, "eROZDIL", FormatNum("### ###", bonus - advance));
    ParSet(file, "eDENVYPLATY", payDate);
    ParSet(file, "eROZDILB", FormatNum("### ###", bonus - advance));
    SetWhenBlank(file, "eBANKA", co.bankName.str());
    SetWhenBlank(file, "eUCET", co.accountNumber.str());
    SetWhenBlank(file, "eKOD", co.bankCode.str());
    SetWhenBlank(file, "eSPECS", co.specificSymbol.str());
    if (Blank(file, "eUCET")) ParSet(file, "eADRESAB", address);
    SetWhenBlank(file, "eKDE", CutBlanksRight(co.town.str()));
    ParSet(file, "eDATUM", payDate);
    SetWhenBlank(file, "ePRIJMENI", co.accountant.str());
    for (const char* key : {"eNEDOPL1", "eSPRAVCE1", "eKC1", "eNEDOPL2", "eSPRAVCE2", "eKC2", "eNEDOPL3", "eSPRAVCE3",
                            "eKC3"})
        ParSet(file, key, "");
}

}  // namespace

long double WithholdingTax(const tKeyTotals& t) { return t[321] + t[325]; }
long double AdvanceTax(const tKeyTotals& t) { return t[334] + t[330] + t[331] - t[336] + t[337]; }

Status PostTaxLevies(const tKeyTotals& t, const tCompany& company, int month, int year, bool& appended) {
    if (const long double w = WithholdingTax(t); IsNonZero(w))
        if (Status s = Post("DANS", w, month, appended); !s) return s;
    if (long double advance = AdvanceTax(t); IsNonZero(advance)) {
        if (ParGet(DataPath("MZ.PAR"), "ZALDAN") == "A") {
            const Result<long double> remitted = HandOverAdvanceTax(t, advance, month, year);
            if (!remitted) return remitted.status();
            advance = remitted.value();
        }
        // An overpayment carried by the administration leaves the account
        // as it was.
        if (advance >= 0)
            if (Status s = Post("DANZ", advance, month, appended); !s) return s;
    }
    if (const long double over = t[336] - t[337] - t[334]; over > 0) {
        ShowMessage("Daňový bonus převyšuje povinnost na zálohové dani o "_cp + RemoveBlanks(FormatNum("#######", over)) +
                    Settings().CurrencyCode + ".");
        ShowMessage("Po ukončení programu vytiskněte Žádost o poukázání ...."_cp);
        FillBonusRequest(t, company, month, year);
    }
    return Status{};
}

}  // namespace zido

// The company window: loading, the field checks, the IČO check, the data
// for the notices and for payment orders, the splitters.
#include "registers/MzFma.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>

#include "platform/os/end_request.h"
#include "registers/BankKody.h"
#include "registers/CodeListLookup.h"
#include "registers/Splitters.h"
#include "services/common/dates.h"
#include "services/common/fieldlists.h"
#include "services/common/fileops.h"
#include "services/common/identifiers.h"
#include "services/common/keyfiles.h"
#include "services/common/legalyears.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/ProcessingStage.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/scope_exit.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/NumberValues.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr std::string_view kParameterFile = "MZ.PAR";

// One of the choices of a coded field, asked until one is taken or the
// end of the program is asked for (0: the field keeps its text).
int ChooseUntilTaken(std::span<const std::string_view> items, std::string_view caption) {
    const std::vector<std::string> texts(items.begin(), items.end());
    int chosen = 0;
    while ((chosen = ChooseFromList(20, 10, NoHelp, texts, caption)) == 0 && !os::EndRequested()) {
    }
    return chosen;
}

}  // namespace

std::optional<MinimumWageRule> MinimumWageOf(const LegalYears& table, int year, int month) {
    const std::optional<LegalYears::InForce> wage = table.ValueInForce("minimumWage", year, month);
    if (!wage) return std::nullopt;
    MinimumWageRule rule;
    rule.amount = static_cast<int>(std::lround(wage->value));
    const std::string from = std::to_string(wage->fromYear), amount = std::to_string(rule.amount);
    // An amount from January is named by its year alone.
    const std::string since = wage->fromMonth == 1 ? std::string() : " od 1." + std::to_string(wage->fromMonth) + ".";
    rule.message = "Od roku "_cp + from + since + " byste si měli min.mzdu upravit na "_cp + amount + " Kč."_cp;
    rule.question = "Opravit minimální mzdu ? Od 1."_cp + std::to_string(wage->fromMonth) + "." + from +
                    " by měla být "_cp + amount + " Kč."_cp;
    rule.note = table.PastLastYearNote(year);
    return rule;
}

std::optional<MinimumWageRule> MinimumWageOf(int year, int month) {
    Result<const LegalYears*> table = DeliveredLegalYears();
    if (!table) {
        ShowMessage(table.status().error());
        return std::nullopt;
    }
    return MinimumWageOf(*table.value(), year, month);
}

int CheckIco(std::string_view ico) {
    const std::string typed = CutBlanks(ico);
    if (typed.empty()) return 0;
    int result = 0;
    // The number read from the text, with eight digits and leading zeros.
    std::string normalised = std::to_string(std::llabs(std::llround(StrToFloatLoose(typed))));
    if (normalised.size() < 8) normalised.insert(0, 8 - normalised.size(), '0');
    if (normalised.size() > 8) {
        ShowMessage("IČO nemá správnou délku."_cp);
        result = 1;
    }
    // The characters as typed: the number read from them holds digits only.
    for (const char c : RemoveBlanks(typed))
        if (c < '0' || c > '9') {
            ShowMessage("IČO obsahuje nepřípustný tnak "_cp + "\"" + c + "\"");
            if (result == 0) result = 2;
            break;
        }
    int s = 0;
    for (int i = 0; i < 7 && i < static_cast<int>(normalised.size()); ++i) s += (8 - i) * (normalised[i] - '0');
    const int check = normalised.size() >= 8 ? normalised[7] - '0' : -1;
    if ((11 - s % 11) % 10 != check) {
        ShowMessage("IČO nesplňuje podmínku modulo 11"_cp);
        return 3;
    }
    return result;
}

// ---------------------------------------------------------------------------

TfMzFma::TfMzFma() : TfSoub("fMzFma") { SetCaption("Údaje o firmě"_cp); }

std::string TfMzFma::CompanyFile() { return "Mzfma" + Settings().UserCode + ".dta"; }

void TfMzFma::LoadCompany() {
    const std::string file = CompanyFile();
    if (FileSizeRetry(DataPath(file)) > 0)
        ConvertByPol(file, "", ProgPath("\\dlib\\mzfma17.pol"), ProgPath("\\dlib\\Mzfma.pol"));

    const std::string today = ParseDate6(TodayText());
    processingYear = 2000 + StrToIntLoose(today.substr(4, 2));
    processingMonth = StrToIntLoose(today.substr(2, 2));
    std::string bytes;
    if (ReadWholeFile(DataPath(kStageFile), bytes, 4096) == 0 && bytes.size() >= sizeof(tProcessingStage)) {
        tProcessingStage stage;
        std::memcpy(&stage, bytes.data(), sizeof stage);
        processingMonth = StrToIntLoose(stage.month.view());
        processingYear = StrToIntLoose(stage.year.view());
    }

    DeclareFields(kCompanyFields);
    UseRecordBuffers(rec_, shown_);
    Setup({.file = file,
           .listCaption = " Údaje o firmě "_cp,
           .listKeyLine = " F5=údaje pro OSSZ  F6=splatnost pp  Mezera=oprav  ESC=ven "_cp,
           .editCaption = " Údaje pro mzdy o vlastní firmě "_cp,
           .editKeyLine = " F6=splatnost pp  F2=zápis na disk  >Enter  ESC=ven "_cp,
           .list = {3, 3, 78, 10},
           .edit = {4, 2, 78, 24},
           .listColour = 0xE0FFFF,
           .editColour = 0xE0FFFF,
           .startRow = 1});
    PackFields();
    template_ = rec_;
    orderDueDate.clear();
    orderIssueDate.clear();
    orderPlace.clear();
}

void TfMzFma::EditRecord() {
    if (RowCount < 1) {
        rec_ = template_;
        AppendRecord(0);
    }
    CurrentRow = 1;
    TfSoub::EditRecord();
}

void TfMzFma::FieldExit(int field, std::string& text) {
    if (field == kCoAccount && !CutBlanks(text).empty()) {
        std::string account = text;
        if (!CheckBankAccount(account)) ShowMessage("Chybný účet"_cp);
    }
    if (field == kCoMinimumWage)
        if (const auto rule = MinimumWageOf(processingYear, processingMonth))
            if (StrToIntLoose(text) != rule->amount) {
                if (!rule->note.empty()) ShowMessage(rule->note);
                ShowMessage(rule->message);
            }
    TfSoub::FieldExit(field, text);
}

void TfMzFma::FieldAccepted(int field, std::string& text) {
    switch (field) {
        case kCoPayslipOrder:
            if (const int chosen = ChooseUntilTaken(kPayslipOrders, " Způsob setřízení výplatních lístků "_cp))
                text = std::to_string(chosen);
            break;
        case kCoUnionDues:
            if (const int chosen = ChooseUntilTaken(kUnionDuesMethods, " Způsob výpočtu odborových příspěvků "_cp))
                text = std::to_string(chosen);
            break;
        case kCoBankName: {
            // The firm's own accounts: the chosen one gives the bank, the
            // account, the bank code and (into the specific symbol) its
            // SWIFT code.
            TfBankKody& own = fBankKody();
            own.OpenList();
            ScopeExit finish([&own] { own.Finish(); });
            if (own.ShowModal() == forms::ModalResult::kOk && own.GetCurrentRow() >= 1 &&
                own.GetCurrentRow() <= own.GetRowCount()) {
                own.ReadRecord(own.GetCurrentRow());
                const tOwnBankAccount& a = own.Record();
                text = a.bankName.str();
                SetFieldEditText(kCoAccount, a.account.str());
                SetFieldEditText(kCoBankCode, a.bankCode.str());
                SetFieldEditText(kCoSpecificSymbol, a.swift.str());
            }
            break;
        }
        case kCoWorkPlace:
            if (const std::optional<CodeListEntry> place = PickCode("fZuj", "")) {
                text = place->name;
                SetFieldEditText(kCoWorkPlaceCode, place->key);
            }
            break;
        case kCoWorkPlaceCode:
            if (const std::optional<CodeListEntry> place = PickCode("fZuj", text)) text = place->key;
            break;
        default: break;
    }
    FormatFieldText(field, text);
}

void TfMzFma::KlapkaF2() {
    if (const auto rule = MinimumWageOf(processingYear, processingMonth);
        rule && StrToIntLoose(FieldEditText(kCoMinimumWage)) != rule->amount) {
        if (!rule->note.empty()) ShowMessage(rule->note);
        if (AskYesNo(10, 10, rule->question)) {
            std::string amount = std::to_string(rule->amount);
            FormatFieldText(kCoMinimumWage, amount);
            SetFieldEditText(kCoMinimumWage, amount);
        }
    }
    // A Czech VAT payer's IČO must pass; the dialog left with Esc leaves
    // the edit window open with the IČO as it is.
    while (FieldEditText(kCoDic).rfind("CZ", 0) == 0 && CheckIco(FieldEditText(kCoIco)) != 0) {
        const bool confirmed =
            AskValues(10, 10, NoHelp, {"IČO"_cp, FieldEditText(kCoIco).substr(0, 8)}, "Opravte IČO"_cp);
        if (!confirmed) return;
        SetFieldEditText(kCoIco, DialogResults(1));
    }
    TfSoub::KlapkaF2();
}

tFirmReportData TfMzFma::ReportDataToOffer() {
    tFirmReportData data{};
    const std::string path = DataPath(kFirmReportFile);
    if (FileSizeRetry(path) >= 2) {
        std::string bytes;
        if (ReadWholeFile(path, bytes, 1 << 20) == 0 && bytes.size() >= sizeof data) {
            std::memcpy(&data, bytes.data() + (bytes.size() / sizeof data - 1) * sizeof data, sizeof data);
            return data;
        }
    }
    if (RowCount >= 1) ReadRecord(1);
    else rec_ = template_;
    const tCompany& c = rec_;
    const SplitStreetParts street = zido::SplitStreet(c.street.view(), HouseNumberStart::kFirstDigit, 30);
    data.orgName = FitText(c.companyName.view(), 60);
    data.streetName = FitText(street.streetName, 50);
    data.houseNumber = FitText(street.houseNo.substr(0, 8), 8);
    data.townName = FitText(c.town.view(), 50);
    data.postCode = FitText(c.postCode.view(), 5);
    data.ico = FitText(c.ico.view(), 10);
    data.varSymbol = FitText(c.socialVarSymbol.view(), 10);
    const std::string dic = FitText(c.dic.view(), 2);
    data.stateCode = std::isdigit(static_cast<unsigned char>(dic[0])) && std::isdigit(static_cast<unsigned char>(dic[1]))
                         ? "CZ"
                         : dic;
    data.osszName = FitText("", 100);
    data.osszDistrict = FitText("", 3);
    return data;
}

void TfMzFma::KeyF5(int) {
    tFirmReportData data = ReportDataToOffer();
    for (;;) {
        const std::vector<std::string> texts = {
            "Název org.:"_cp,       data.orgName.str(),  "Ulice :",           data.streetName.str(),
            "Číslo domu :"_cp,      data.houseNumber.str(), "Obec :",         data.townName.str(),
            "PSČ :"_cp,             data.postCode.str(), "IČO :"_cp,          data.ico.str(),
            "Var.symbol :",         data.varSymbol.str(), "Stát(vydal IČO) :"_cp, data.stateCode.str(),
            "Název OSSZ :"_cp,      data.osszName.str(), "Čís.okresu OSSZ :"_cp, data.osszDistrict.str()};
        // Asked again until the IČO passes, but never once the end of the
        // program is asked for: the answers then are none.
        if (!AskValues(10, 5, NoHelp, texts, "Údaje o firmě pro hlášení na OSSZ a pro II.DŮCH.PILÍŘ"_cp) &&
            os::EndRequested())
            return;
        data.orgName = FitText(DialogResults(1), 60);
        data.streetName = FitText(DialogResults(2), 50);
        data.houseNumber = FitText(DialogResults(3), 8);
        data.townName = FitText(DialogResults(4), 50);
        data.postCode = FitText(DialogResults(5), 5);
        data.ico = FitText(DialogResults(6), 10);
        data.varSymbol = FitText(DialogResults(7), 10);
        data.stateCode = FitText(DialogResults(8), 2);
        data.osszName = FitText(DialogResults(9), 100);
        data.osszDistrict = FitText(DialogResults(10), 3);
        const std::string path = DataPath(kFirmReportFile);
        {
            // Record 1 is written; records after it (a file of more than one)
            // stay as they are.
            ScopedDataLock lock(path, "W");
            std::string bytes;
            if (FileSizeRetry(path) > 0 && ReadWholeFile(path, bytes, 1 << 20) != 0) bytes.clear();
            if (bytes.size() < sizeof data) bytes.resize(sizeof data);
            std::memcpy(bytes.data(), &data, sizeof data);
            const int rc = WriteWholeFile(path, bytes);
            if (rc != 0) ShowMessage(RecordFileError(" zápis do souboru: "_cp, path, rc));
        }
        FirmReportData = data;
        // Only a Czech IČO is checked: "CZ", "CR" or "ČR".
        if (data.stateCode.str() != "CZ" && StripDiacritics(data.stateCode.view()) != "CR") return;
        if (CheckIco(data.ico.view()) == 0) return;
    }
}

void TfMzFma::KeyF6(int) {
    const std::string keys = DataPath(kParameterFile);
    const std::string today8 = DdmmyyToDdmmyyyy(ParseDate6(TodayText()));
    const std::string month = today8.substr(2, 2), year = today8.substr(4, 4);
    if (RowCount >= 1) ReadRecord(1);
    std::string place = ParGet(keys, "MISTO_PP");
    if (place.empty()) place = CutBlanksRight(rec_.town.view());
    // The dates are typed as DDMMYYYY and kept as the orders print them,
    // 'DD.MM.YYYY'. The pay day is held to the month's last day.
    const int payday =
        std::min(StrToIntLoose(rec_.payday.view()), DaysOfMonth(StrToIntLoose(month), StrToIntLoose(year)));
    const std::vector<std::string> offered = {
        "Datum splatnosti", payday < 1 ? std::string(8, ' ') : FormatNumZero("@@", payday) + month + year,
        "Místo vystavení"_cp, place, "Datum vystavení"_cp, today8};
    const std::vector<PairKind> dates = {{.pair = 1, .kind = ValueKind::kDate8}, {.pair = 3, .kind = ValueKind::kDate8}};
    AskCheckedValues(10, 10, NoHelp, offered, "Údaje pro plat.příkaz"_cp, dates);
    // Written whichever way the dialog was closed; a date that is no day
    // (left so by Esc) is written as it was offered.
    const auto date = [&](int pair) {
        std::string typed = RemoveBlanks(DialogResults(pair));
        if (ValueRefused(ValueKind::kDate8, typed))
            typed = RemoveBlanks(offered[static_cast<std::size_t>(2 * pair - 1)]);
        return DdmmyyyyToDotted(typed);
    };
    ParSet(keys, "SPLAT_PP", date(1));
    ParSet(keys, "MISTO_PP", DialogResults(2));
    ParSet(keys, "DATUM_PP", date(3));
}

void TfMzFma::SplitStreet(std::string& streetName, std::string& houseNumber) const {
    const SplitStreetParts parts = zido::SplitStreet(rec_.street.view());
    streetName = parts.streetName;
    houseNumber = parts.houseNo;
}

void TfMzFma::SplitPersonName(std::string& surname, std::string& firstName, std::string& rest) const {
    const SplitNameParts parts = SplitName(rec_.companyName.view());
    surname = parts.surname;
    firstName = parts.firstName;
    rest = parts.rest;
}

TfMzFma& fMzFma() {
    static TfMzFma window;
    return window;
}

tCompany LoadCompanyRecord() {
    TfMzFma& firm = fMzFma();
    firm.LoadCompany();
    tCompany company{};
    if (firm.GetRowCount() >= 1) {
        firm.ReadRecord(1);
        company = firm.Record();
    }
    firm.Finish();
    return company;
}

void InstallCompany() {
    Modules().Register(handover::kLoadCompany, []() -> TfSoub* {
        fMzFma().LoadCompany();
        return &fMzFma();
    });
}

}  // namespace zido

#include "tax/OlderSettlementInput.h"

#include <array>

#include "closing/MzNar.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/records/ChosenYear.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"

namespace zido {

namespace {

namespace of = older_settlement_field;

bool AskOlder(std::string_view question) { return AskYesNo(0, 0, question); }

long double OtherSum(const tSettlementInput23& r, int column) {
    long double sum = 0;
    for (const tSettlementInput::OtherIncome& other : r.otherIncome) {
        const Real48* amounts[] = {&other.gross, &other.insurance, &other.tax, &other.bonus};
        sum += static_cast<long double>(*amounts[column]);
    }
    return sum;
}

}  // namespace

long double TfOlderSettlementInputList::OtherIncomeTyped() const {
    long double sum = 0;
    for (int p = 0; p < kOtherIncomeRows; ++p)
        sum += StrToFloatLoose(FieldEditText(firstIncome_ + 4 * p)) - StrToFloatLoose(FieldEditText(firstIncome_ + 4 * p + 1));
    return sum;
}

void TfOlderSettlementInputList::CheckField(int field, std::string& text) {
    const auto typed = [&](int f) { return StrToFloatLoose(f == field ? text : FieldEditText(f)); };
    const long double feesCap =
        ExaminationFeesCapOf(law_, typed(of::kPartialDisability), typed(of::kFullDisability), typed(of::kZtp));
    const tFieldOutcome checked = CheckOlderSettlementField(field, text, law_, AskOlder, feesCap);
    for (const std::string& m : checked.messages) ShowMessage(m);
    if (checked.text != text) text = EditAmountText(field, StrToFloatLoose(checked.text));
}

void TfOlderSettlementInputList::Calculator(int field, std::string& text) {
    if (field == of::kStudent) {
        if (AskValues(10, 5, NoHelp, {"Vepište počet měsíců"_cp, "  "}, StudentCalculatorTitle(law_)))
            text = EditAmountText(field, StudentAmountOf(StrToIntLoose(CutBlanks(DialogResults(1))), law_));
        return;
    }
    if (field != of::kPreschool) return;
    std::vector<std::string> prompts;
    for (int child = 1; child <= 6; ++child) {
        prompts.push_back(std::to_string(child) + ".dítě-zdokladovaná částka"_cp);
        prompts.emplace_back(5, ' ');
    }
    if (!AskValues(10, 5, NoHelp, prompts, PreschoolCalculatorTitle(law_))) return;
    std::array<long double, 6> fees{};
    for (std::size_t i = 0; i < fees.size(); ++i)
        fees[i] = StrToIntLoose(CutBlanks(DialogResults(static_cast<int>(i) + 1)));
    const long double amount = PreschoolAmountOf(fees, law_);
    if (AskYesNo(20, 20, PreschoolQuestion(amount))) text = EditAmountText(field, amount);
}

void TfOlderSettlementInputList::Prefill(std::string_view personalNo) {
    Result<tSettlementPrefill> sums = SettlementPrefillOf(fMzNar(), YearCumulativeFile(), personalNo);
    if (!sums) {
        ShowMessage(sums.status().error());
        return;
    }
    for (int f = of::kTaxpayer; f <= of::kStudent; ++f)
        SetFieldEditText(f, EditAmountText(f, sums.value().fields[static_cast<std::size_t>(f - of::kTaxpayer)]));
    for (int f = of::kPreschool; f <= of::kLifeInsurance; ++f) SetFieldEditText(f, EditAmountText(f, 0));
    SetFieldEditText(of::kUnionDues, EditAmountText(of::kUnionDues, sums.value().unionDues));
}

void TfOlderSettlementInputList::NewRecord(int code) {
    SetFieldNote(of::kPersonalNo, "");
    TfCodeList::NewRecord(code);
}

void TfOlderSettlementInputList::KlapkaF2() {
    // The union dues against the income of the record's own employee,
    // gathered now (not what the last prefill of the run left).
    Result<tSettlementPrefill> own = SettlementPrefillOf(fMzNar(), YearCumulativeFile(), FieldEditText(of::kPersonalNo));
    if (!own) {
        ShowMessage(own.status().error());
        return;
    }
    const long double income = own.value().gross + OtherIncomeTyped();
    const long double base =
        income - StrToFloatLoose(FieldEditText(firstIncome_ + 20)) + StrToFloatLoose(FieldEditText(firstIncome_ + 21));
    const tUnionDuesCheck check =
        CheckUnionDues(StrToFloatLoose(FieldEditText(of::kUnionDues)), income, base, !EditExisting, law_);
    if (!check.message.empty()) {
        ShowMessage(check.message);
        if (check.offered > 0 && AskYesNo(5, 16, "Opravit částku ?"_cp))
            SetFieldEditText(of::kUnionDues, EditAmountText(of::kUnionDues, check.offered));
    }
    TfCodeList::KlapkaF2();
}

void TfOlderSettlementInputList::FormatRow() {
    const tSettlementInput23 r = Lifted(DisplayBuffer());
    const auto amount = [&r](int field) { return OlderSettlementAmountOf(r, field); };
    const int last = HasExecution() ? of::kStoppedExecution : of::kExaminationFees;
    ColumnTexts.assign(static_cast<std::size_t>(ColumnCount) + 1, std::string());
    std::size_t c = 1;
    ColumnTexts[c++] = r.personalNo.str();
    ColumnTexts[c++] = FitText(NameOf(r.personalNo.view()), 20);
    for (int f = of::kTaxpayer; f <= last; ++f)
        ColumnTexts[c++] = FormatNumOf(f >= of::kLifeInsurance ? "########" : "##########", amount(f));
    for (int column = 0; column < 4; ++column) ColumnTexts[c++] = FormatNumOf("##########", OtherSum(r, column));
    for (const Real48* late : {&r.unpaidGross, &r.unpaidInsurance, &r.unpaidTax, &r.previousYearGross,
                               &r.previousYearInsurance, &r.previousYearTax})
        ColumnTexts[c++] = FormatNumOf("##########", static_cast<long double>(*late));
}

void TfOlderSettlementInputList::WriteListing(const std::vector<std::string>& bytes) {
    std::vector<std::vector<std::string>> lines;
    for (const std::string& b : bytes) {
        const tSettlementInput23 r = Lifted(std::span<const char>(b.data(), b.size()));
        if (SettlementDeleted(r)) continue;
        const auto amount = [&r](int field) { return OlderSettlementAmountOf(r, field); };
        std::string first = r.personalNo.str() + " " + FitText(NameOf(r.personalNo.view()), 21) + " ";
        first += FormatNumOf("######", amount(of::kTaxpayer));
        for (int f = of::kChildren; f <= of::kStudent; ++f) first += FormatNumOf("#######", amount(f));
        first += FormatNumOf("######", amount(of::kPreschool)) + " ";
        first += FormatNumOf("######", amount(of::kGifts));
        if (HasExecution()) {
            first += FormatNumOf("#######", amount(of::kHousingInterest));
            for (int f = of::kPensionInsurance; f <= of::kUnionDues; ++f) first += FormatNumOf("######", amount(f)) + " ";
            first += FormatNumOf("#####", amount(of::kExaminationFees)) + " ";
            first += FormatNumOf("#####", amount(of::kStoppedExecution));
        } else {
            first += FormatNumOf("###########", amount(of::kHousingInterest));
            first += FormatNumOf("########", amount(of::kPensionInsurance)) + " ";
            first += FormatNumOf("########", amount(of::kLifeInsurance)) + " ";
            first += FormatNumOf("######", amount(of::kUnionDues)) + " ";
            first += FormatNumOf("#####", amount(of::kExaminationFees));
        }
        std::vector<std::string> record{first};
        // The amounts of the further lines: side by side in 2023, a blank
        // between them before.
        const std::string gap = HasExecution() ? "" : " ";
        long double others = 0;
        std::string otherLine = Spaces(30) + "Součet příjmů od jiných zaměstnavatelů   "_cp;
        for (int column = 0; column < 4; ++column) {
            others += OtherSum(r, column);
            otherLine += FormatNumOf("##########", OtherSum(r, column)) + (column < 3 ? gap : "");
        }
        const auto lateLine = [&gap](std::string_view title, const Real48& a, const Real48& b, const Real48& c) {
            return Spaces(49) + std::string(title) + FormatNumOf("##########", static_cast<long double>(a)) + gap +
                   FormatNumOf("##########", static_cast<long double>(b)) + gap +
                   FormatNumOf("##########", static_cast<long double>(c));
        };
        const auto sum3 = [](const Real48& a, const Real48& b, const Real48& c) {
            return static_cast<long double>(a) + static_cast<long double>(b) + static_cast<long double>(c);
        };
        // The record of 2023 lists every line; that of 2014 only those
        // that hold something.
        if (HasExecution() || others != 0) record.push_back(otherLine);
        if (HasExecution() || sum3(r.unpaidGross, r.unpaidInsurance, r.unpaidTax) != 0)
            record.push_back(lateLine("Nevyplaceno do 31.1.  ", r.unpaidGross, r.unpaidInsurance, r.unpaidTax));
        if (HasExecution() ||
            sum3(r.previousYearGross, r.previousYearInsurance, r.previousYearTax) != 0)
            record.push_back(
                lateLine("Doplatky z min.let    ", r.previousYearGross, r.previousYearInsurance, r.previousYearTax));
        lines.push_back(std::move(record));
    }
    const std::string columns =
        HasExecution()
            ? "  Osč Jméno                Na popl. Vyž.d. Vyž.m. Č.inv. P.inv.  ZTP/P  Stud. Školka Dary Úr-úvěr P.př. Ž.poj. Odbory Zkouš. Exek"_cp
            : "  Osč Jméno                Na popl. Vyž.d. Vyž.m. Č.inv. P.inv.  ZTP/P  Stud. Školka Dary  Úrok-úvěr Pen.př. Živ.poj. Odbory Zkouš."_cp;
    WriteSettlementListingOf(law_.year, {columns, Spaces(73) + "Hr.příjem  k tomu SZP daň po sl.  "_cp}, lines);
}

}  // namespace zido

/*
 * Turns the table of legal values into monthly credit amounts, works out which credits an employee
 * may have and writes them into the standing items. OpenList fills the edit window with the
 * amounts of a month, and ShownAmounts gives them back as the user left them. GenerateTaxCredits
 * takes such amounts, calls CreditsOf for each employee and stores the result through
 * UpsertStandingItem. CreditsOf only calculates: it hands back items, messages and the mark of a
 * leaver and touches no file.
 */
#include "employees/MzOdp.h"

#include <algorithm>
#include <cmath>

#include "employees/MzPS.h"
#include "services/common/ProcessingStage.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/text.h"

namespace zido {

namespace {

bool SignedDeclaration(const tEmployee& e) { return e.taxMethod == 0 || e.taxMethod == 3; }

}  // namespace

TaxReliefYear TaxReliefOf(const LegalYears& table, int year, int month) {
    // The table's names of the amounts, in the order of the record's fields.
    struct Credit {
        std::string_view name;
        std::uint16_t tTaxReliefAmounts::*field;
    };
    static constexpr Credit kCredits[] = {
        {"taxpayerCredit", &tTaxReliefAmounts::taxpayerCredit},
        {"firstChildCredit", &tTaxReliefAmounts::firstChildCredit},
        {"partialDisabilityCredit", &tTaxReliefAmounts::partialDisabilityCredit},
        {"fullDisabilityCredit", &tTaxReliefAmounts::fullDisabilityCredit},
        {"ztpCredit", &tTaxReliefAmounts::ztpCredit},
        {"studentCredit", &tTaxReliefAmounts::studentCredit},
        {"secondChildCredit", &tTaxReliefAmounts::secondChildCredit},
        {"furtherChildCredit", &tTaxReliefAmounts::furtherChildCredit},
    };
    // The spouse credit is claimed in the year's settlement or return only,
    // never in the monthly advance: its monthly amount stays 0 here.
    TaxReliefYear out;
    for (const Credit& c : kCredits) {
        // The record holds whole crowns up to 65535.
        const double value = std::clamp(table.Value(c.name, year, month), 0.0, 65535.0);
        // The clamp comes before the rounding, so the cast to 16 bits cannot overflow: 1267.5 is
        // stored as 1268, 70000 as 65535 and a negative value as 0.
        out.amounts.*c.field = static_cast<std::uint16_t>(std::lround(value));
    }
    out.note = table.PastLastYearNote(year);
    return out;
}

Result<TaxReliefYear> TaxReliefOfYear(int year, int month) {
    Result<const LegalYears*> table = DeliveredLegalYears();
    if (!table) return table.status();
    return TaxReliefOf(*table.value(), year, month);
}

EmployeeCredits CreditsOf(const tEmployee& e, const tTaxReliefAmounts& a, int year, int month) {
    EmployeeCredits out;
    // Leavers are sorted out before the tax method is looked at, so that the old items of an
    // employee without a signed declaration are set to 0 as well.
    if (LeftBeforeMonth(e, month, year)) {
        out.left = true;
        return out;
    }
    if (!SignedDeclaration(e)) return out;
    auto add = [&out](std::uint16_t key, long double amount) { out.items.push_back({key, amount}); };
    add(281, a.taxpayerCredit);
    if (e.taxMethod == 3 && year < kStudentCreditRepealed) add(287, a.studentCredit);
    // Only the first two letters count, in either case, so at most one of the three disability
    // credits is added.
    const std::string capacity = UpperCz(e.reducedCapacity.view()).substr(0, 2);
    if (capacity == "CI") add(284, a.partialDisabilityCredit);
    if (capacity == "PI") add(285, a.fullDisabilityCredit);
    if (capacity == "ZT") add(286, a.ztpCredit);

    const long double a1 = a.firstChildCredit, a2 = a.secondChildCredit, a3 = a.furtherChildCredit;
    long double s = 0;
    const std::string_view children[] = {e.child1Name.view(), e.child2Name.view(), e.child3Name.view(),
                                         e.child4Name.view()};
    // The running sum tells how many children were counted, not the position in the record. With
    // amounts 1000, 1500 and 2000, three marked children give 1000, 2500 and 4500. If only the
    // second and fourth are marked, the second gets 1000 and the fourth 1500. The test against
    // twice the first amount needs a second amount no smaller than the first. A child with "#"
    // adds nothing and does not move the order on.
    for (int i = 0; i < 4; ++i) {
        const std::string_view child = children[i];
        if (child.starts_with('#'))
            out.messages.push_back("Slevu na postižené u osč "_cp + e.personalNo.str() + "datprij " + e.name.str() +
                                   " si zapište ručně"_cp);
        if (!child.starts_with('*')) continue;
        if (i == 0) s += a1;
        else if (i == 1) s += s == a1 ? a2 : a1;
        else s += s >= 2 * a1 ? a3 : (s == a1 ? a2 : a1);
    }
    if (s != 0) add(332, s);
    return out;
}

// The count includes credits whose stored amount was already right, since UpsertStandingItem
// reports success for them too.
int GenerateTaxCredits(tRecordTable& items, const std::vector<tEmployee>& employees, const tTaxReliefAmounts& amounts,
                       int year, int month) {
    int written = 0;
    for (const tEmployee& e : employees) {
        const EmployeeCredits credits = CreditsOf(e, amounts, year, month);
        for (const std::string& m : credits.messages) ShowMessage(m);
        if (credits.left) {
            // Every item of his, also those appended since the last sort.
            items.Reopen();
            const std::string pno = UpperCz(e.personalNo.view());
            for (std::int32_t row = 1; row <= items.Count(); ++row) {
                tStandingItem item;
                if (!items.Read(row, RecordBytes(item)).ok()) continue;
                // Items of every sequence are set to 0 here, while UpsertStandingItem touches
                // sequence 0 only.
                if (UpperCz(item.personalNo.view()) != pno || !CreditOfLeaver(item.key)) continue;
                // Items already at 0 are passed over, so a second run neither writes nor counts
                // them again.
                if (!IsNonZero(item.amount)) continue;
                item.amount = Real48();
                if (items.Write(row, RecordBytes(item)).ok()) ++written;
            }
            continue;
        }
        for (const CreditItem& c : credits.items) {
            // The first failure ends the whole run; what was written for earlier employees stays,
            // and the count covers it.
            if (Status s = UpsertStandingItem(items, e, c.key, c.amount); !s.ok()) {
                ShowMessage(s.error());
                return written;
            }
            ++written;
        }
    }
    return written;
}

TfMzOdp::TfMzOdp() : TfSoub("fMzOdp") {}

TfMzOdp& fMzOdp() {
    static TfMzOdp window;
    return window;
}

void TfMzOdp::OpenList(int year) {
    // A year asked for gives its January amounts; the processed period gives
    // those of its month.
    const tProcessingStage stage = PeriodToProcess(ReadStageForDisplay());
    year_ = year > 0 ? year : StrToIntLoose(stage.year.view());
    // The clamp keeps the month usable for the table: a stage month of 0 counts as January.
    month_ = year > 0 ? 1 : std::clamp(StrToIntLoose(stage.month.view()), 1, 12);
    const int month = month_;
    DeclareFields(kTaxReliefFields);
    UseRecordBuffers(rec_, shown_);
    Setup({.file = "MZOdp.dta",
           .listCaption = "  ",
           .listKeyLine = " Enter=Výběr  F4=přidej  Mezera=oprav  Esc=konec"_cp,
           .editCaption = " Částky snižující daň od 1.1.2016"_cp,
           .editKeyLine = " F2=zápis na disk  Esc=ven "_cp,
           .list = {22, 10, 70, 20},
           .edit = {20, 8, 62, 20},
           .startRow = 99999});
    SetCaption("Odpočitatelné položky"_cp);
    // Cleared first, so that the window opens with zeros when the table cannot be read.
    rec_ = {};
    if (Result<TaxReliefYear> y = TaxReliefOfYear(year_, month); y) {
        rec_ = y.value().amounts;
        if (!y.value().note.empty()) ShowMessage(y.value().note);
    } else {
        ShowMessage(y.status().error());
    }
    // The fields must be filled before their values are copied as help texts. The loop stops at 9
    // because the tenth field is the hidden reserve.
    UnpackRecord();
    // Each field offers its amount of the year as its help text.
    for (int f = 1; f <= 9; ++f) Fields[f].KeptValue = Fields[f].Value;
}

// Packs the field texts into the record first, so the amounts include what the user typed.
tTaxReliefAmounts TfMzOdp::ShownAmounts() {
    PackFields();
    return rec_;
}

void TfMzOdp::FieldExit(int field, std::string& text) {
    TfSoub::FieldExit(field, text);
    SetFieldEditText(field, text);
}

}  // namespace zido

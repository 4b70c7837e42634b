// Every record's edit window on the screen's cells: no field's edit covers
// another field's caption or another field's edit, and each edit keeps room
// for all the characters of its field.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "employees/Employee.h"
#include "employees/EmployeeItems.h"
#include "employees/MzOdp.h"
#include "employees/MzPraxe.h"
#include "employees/pr_rol.h"
#include "gross/WageLine.h"
#include "net/PracSoc.h"
#include "platform/forms/form.h"
#include "platform/forms/form_layout.h"
#include "registers/BankKody.h"
#include "registers/Cis10.h"
#include "registers/Cis30.h"
#include "registers/Cis36.h"
#include "registers/Cis51.h"
#include "registers/Cis62.h"
#include "registers/Cis_stat.h"
#include "registers/FMA.h"
#include "registers/KURSY.h"
#include "registers/Kl.h"
#include "registers/KodyBank.h"
#include "registers/MZStaty.h"
#include "registers/MzFma.h"
#include "registers/Org.h"
#include "registers/PSC.h"
#include "registers/Staty.h"
#include "registers/TXT1.h"
#include "registers/VyplMista.h"
#include "registers/ZEME.h"
#include "registers/ZUJ.h"
#include "registers/ZakRAN.h"
#include "registers/ZdravPoj.h"
#include "registers/obce.h"
#include "services/records/RecordFields.h"
#include "services/records/ShiftPlan.h"
#include "ui/base/EntryForm.h"
#include "ui/pozri/Slov.h"
#include "ui/spool/Spool.h"

namespace zido {
namespace {

struct Table {
    const char* name;
    std::span<const RecordField> fields;
};

const Table kTables[] = {
    {"tEmployee", kEmployeeFields},
    {"tEmployee, pick list", PickListFields()},
    {"tStandingItem", kStandingItemFields},
    {"tDeductionAccount", kDeductionAccountFields},
    {"tPayoutAccount", kPayoutAccountFields},
    {"tTaxReliefAmounts", kTaxReliefFields},
    {"tWorkPeriod", kWorkPeriodFields},
    {"tWageLine", kWageLineFields},
    {"tDiscountListEntry", kDiscountListFields},
    {"tShiftPlan", kShiftPlanFields},
    {"tSlovo", kSlovoFields},
    {"tSpoolEntry", kSpoolEntryFields},
    {"tOwnBankAccount", kOwnBankAccountFields},
    {"tAccount", kAccountFields},
    {"tCostCentre", kCostCentreFields},
    {"tJobOrder", kJobOrderFields},
    {"tUnionDues", kUnionDuesFields},
    {"tCategory", kCategoryFields},
    {"tStateCode", kStateCodeFields},
    {"tOwnFirm", kOwnFirmFields},
    {"tExchangeRate", kExchangeRateFields},
    {"tCashBookKey", kCashBookKeyFields},
    {"tBankCode", kBankCodeFields},
    {"tStateRules", kStateRulesFields},
    {"tCompany", kCompanyFields},
    {"tPartner", kPartnerFields},
    {"tPostalCode", kPostalCodeFields},
    {"tState", kStateFields},
    {"tStandardText", kStandardTextFields},
    {"tPayPoint", kPayPointFields},
    {"tCountry", kCountryFields},
    {"tMunicipality", kMunicipalityFields},
    {"tJobLimit", kJobLimitFields},
    {"tHealthInsurer", kHealthInsurerFields},
    {"tMunicipalityPick", kMunicipalityPickFields},
};

// The record's edit window as the list window builds it, with room for all
// of its fields (so that nothing is compressed), on a screen larger than it.
struct BuiltWindow {
    forms::Form form{"fAkt"};
    std::vector<EntryFormField> fields;
    EntryFormControls controls;
};

void Build(BuiltWindow& w, std::span<const RecordField> table) {
    for (const RecordField& r : table) {
        const tSoubField f = MakeSoubField(r);
        w.fields.push_back({.label = r.caption,
                            .label_column = r.column,
                            .row = r.row,
                            .value = {},
                            .width = r.Width(),
                            .extra_cells = IsShortDateOrTime(f.Type) ? 2 : 0,
                            .note = {},
                            .note_column = 0,
                            .note_row = 0,
                            .shown = r.access != FieldAccess::Hidden});
    }
    w.form.SetBounds(0, 0, 4000, 4000);
    w.controls = BuildEntryForm(w.form, w.fields, {8, 18, 1.0}, kEditWindowLayout);
}

std::string Describe(const BuiltWindow& w, std::size_t i) {
    const EntryFormField& f = w.fields[i - 1];
    return "field " + std::to_string(i) + " \"" + std::string(f.label) + "\" (row " + std::to_string(f.row) +
           ", column " + std::to_string(f.label_column) + ", width " + std::to_string(f.width) + ")";
}

TEST(EditWindowCells, NoEditCoversAnotherFieldsCaptionOrEdit) {
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.name);
        BuiltWindow w;
        Build(w, t.fields);
        const forms::FormPlacement place(w.form, {500, 500});
        const std::size_t n = w.fields.size();
        for (std::size_t i = 1; i <= n; ++i) {
            if (!w.fields[i - 1].shown) continue;
            const forms::CellRect edit = place.CellsOf(*w.controls.edits[i]);
            EXPECT_GE(edit.cols, w.fields[i - 1].width) << Describe(w, i) << " cannot show all its characters";
            for (std::size_t k = 1; k <= n; ++k) {
                if (k == i || !w.fields[k - 1].shown) continue;
                if (!w.fields[k - 1].label.empty() &&
                    !edit.Intersect(place.CellsOf(*w.controls.labels[k])).Empty())
                    ADD_FAILURE() << "the edit of " << Describe(w, i) << " covers the caption of " << Describe(w, k);
                if (k > i && !edit.Intersect(place.CellsOf(*w.controls.edits[k])).Empty())
                    ADD_FAILURE() << "the edit of " << Describe(w, i) << " covers the edit of " << Describe(w, k);
            }
        }
    }
}

}  // namespace
}  // namespace zido

// Every record's edit window on the screen's cells: no field's edit covers
// another field's caption or another field's edit, and each edit keeps room
// for all the characters of its field; every field stands inside the
// window, above its key line and beside its "OK-F2", from the cells its
// window declares and from the smallest place the window can be left at.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "accounting/Cis11.h"
#include "accounting/EntryBrowse.h"
#include "accounting/InvoicePayments.h"
#include "accounting/Saldo.h"
#include "accounting/StockDocuments.h"
#include "attendance/DoPlanSm.h"
#include "attendance/do_sber.h"
#include "eldp/MzEL9.h"
#include "employees/AttendanceExport.h"
#include "employees/Employee.h"
#include "employees/EmployeeItems.h"
#include "employees/MzOdp.h"
#include "employees/MzPraxe.h"
#include "employees/pr_rol.h"
#include "gross/WageLine.h"
#include "jmhz/EarningsSurvey.h"
#include "jmhz/ISCO.h"
#include "jmhz/ItemList.h"
#include "jmhz/JHcis.h"
#include "jmhz/JHvyk2.h"
#include "jmhz/PrDod.h"
#include "jmhz/Relat.h"
#include "net/PracSoc.h"
#include "payments/BankFiles.h"
#include "payments/LevyList.h"
#include "payments/SplitPayments.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/form_layout.h"
#include "platform/forms/keys.h"
#include "platform/forms/tests/rig.h"
#include "registers/BankKody.h"
#include "registers/Cis10.h"
#include "registers/Cis30.h"
#include "registers/Cis36.h"
#include "registers/Cis61.h"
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
#include "reports/OFTX.h"
#include "services/common/keyfiles.h"
#include "services/common/tests/paths_fixture.h"
#include "services/records/AttendanceDay.h"
#include "services/records/AttendanceRecap.h"
#include "services/records/CumulativeItem.h"
#include "services/records/IssuedInvoice.h"
#include "services/records/ReceivedInvoice.h"
#include "services/records/RecordFields.h"
#include "services/records/ShiftPlan.h"
#include "services/records/SickSlips.h"
#include "sickness/MzOprNeml.h"
#include "sickness/Nl2009op.h"
#include "social/MzSocP09.h"
#include "tax/MZ_RZD.h"
#include "tax/MzRVZD10.h"
#include "tax/MzRZA14.h"
#include "tax/MzRZA23.h"
#include "tax/MzRZA24.h"
#include "tax/Mzzaldan.h"
#include "ui/base/EntryForm.h"
#include "ui/pozri/Slov.h"
#include "ui/soub/Soub.h"
#include "ui/spool/Spool.h"
#include "worktime/MZKPDNAR.h"

namespace zido {
namespace {

// A record's fields and the cells its window declares for its edit window;
// a window that declares them where it opens is taken here without cells
// (the window grows to its fields from any cells).
struct Table {
    const char* name;
    std::span<const RecordField> fields;
    CellBounds edit = {};
};

constexpr Table ListTable(const char* name, const CodeListDeclaration& list) { return {name, list.fields, list.edit}; }

const Table kTables[] = {
    {"tEmployee", kEmployeeFields},
    {"tEmployee, pick list", PickListFields()},
    {"tStandingItem", kStandingItemFields},
    {"tDeductionAccount", kDeductionAccountFields},
    {"tPayoutAccount", kPayoutAccountFields},
    {"tTaxReliefAmounts", kTaxReliefFields},
    ListTable("tWorkPeriod", kWorkPeriodList),
    {"tWageLine", kWageLineFields},
    {"tDiscountListEntry", kDiscountListFields},
    ListTable("tShiftPlan", kShiftPlanList),
    {"tSlovo", kSlovoFields},
    {"tSpoolEntry", kSpoolEntryFields},
    ListTable("tOwnBankAccount", kOwnBankAccountList),
    ListTable("tAccount", kAccountList),
    ListTable("tCostCentre", kCostCentreList),
    ListTable("tJobOrder", kJobOrderList),
    ListTable("tUnionDues", kUnionDuesList),
    ListTable("tCategory", kCategoryList),
    ListTable("tStateCode", kStateCodeList),
    ListTable("tOwnFirm", kOwnFirmList),
    ListTable("tExchangeRate", kExchangeRateList),
    ListTable("tCashBookKey", kCashBookKeyList),
    ListTable("tBankCode", kBankCodeList),
    ListTable("tStateRules", kStateRulesList),
    {"tCompany", kCompanyFields},
    ListTable("tPartner", kPartnerList),
    ListTable("tPostalCode", kPostalCodeList),
    ListTable("tState", kStateList),
    ListTable("tStandardText", kStandardTextList),
    ListTable("tPayPoint", kPayPointList),
    ListTable("tCountry", kCountryList),
    ListTable("tMunicipality", kMunicipalityList),
    ListTable("tJobLimit", kJobLimitList),
    ListTable("tHealthInsurer", kHealthInsurerList),
    ListTable("tMunicipalityPick", kMunicipalityPickList),
    ListTable("tSheetKey", kSheetKeyList),
    ListTable("tSheetKey, before 2008", kSheetKeyPre2008List),
    ListTable("tPrePosting", kPrePostingList),
    ListTable("tSickSlip2007", kSickSlip2007List),
    ListTable("tSickSlip2009", kSickSlip2009List),
    {"tSickSlip2008", kSickSlip2008Fields},
    ListTable("tEldp", kEldpList),
    ListTable("tSettlementInput23", kSettlementInput23List),
    ListTable("tSettlementInput14", kSettlementInput14List),
    ListTable("tSettlementInput", kSettlementInputList),
    ListTable("tSettlementSupplement", kSettlementSupplementList),
    ListTable("tMonthData", kMonthDataList),
    ListTable("tAdvanceTax", kAdvanceTaxList),
    ListTable("tEmployeeAddendum", kEmployeeAddendaList),
    ListTable("tConcept", kConceptList),
    ListTable("tOccupation", kOccupationList),
    ListTable("tReportCode", kReportCodeList),
    ListTable("tJmhzItem", kJmhzItemList),
    ListTable("tJmhzItem, of a year", kJmhzYearItemList),
    ListTable("tJmhzItemEx", kJmhzItemExList),
    {"tSurveyCompany", kSurveyCompanyFields},
    ListTable("tCsCompanyData", kCsCompanyDataList),
    ListTable("tKpcCompanyData", kKpcCompanyDataList),
    ListTable("tLevyAccount", kLevyAccountList),
    ListTable("tSplitPayment", kSplitPaymentList),
    ListTable("tSupplementaryText", kSupplementaryTextList),
    {"tAttendanceDay", kAttendanceDayFields},
    {"tCollectionDay", kCollectionDayFields},
    {"tAttendanceRecap", kAttendanceRecapFields},
    {"tTerminalPin", kTerminalPinFields},
    {"tInvoicePayment", kInvoicePaymentFields},
    {"tPaymentMethod", kPaymentMethodFields},
    {"tSaldoItem", kSaldoItemFields},
    {"tIssuedInvoice", kIssuedInvoiceFields},
    {"tEntryWindow", kEntryWindowFields},
    {"tReceivedInvoice", kReceivedInvoiceFields},
    {"tStockDocHeader", kStockDocHeaderFields},
    {"tCumulativeItem", kCumulativeItemFields},
};

// Records whose edits the list window lays over one another or cuts short
// (the employment notice, the year of the working-time account, the VAT
// supplement of an issued invoice): their fields still stand inside their
// windows.
const Table kTablesWithCoveredEdits[] = {
    ListTable("tEmploymentNotice", kEmploymentNoticeList),
    ListTable("tKpdYear", kKpdYearList),
    {"tVatSupplement", kVatSupplementFields},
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

std::string Describe(std::span<const RecordField> fields, std::size_t i) {
    const RecordField& f = fields[i - 1];
    return "field " + std::to_string(i) + " \"" + std::string(f.caption) + "\" (row " + std::to_string(f.row) +
           ", column " + std::to_string(f.column) + ", width " + std::to_string(f.Width()) + ")";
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
            EXPECT_GE(edit.cols, w.fields[i - 1].width) << Describe(t.fields, i) << " cannot show all its characters";
            for (std::size_t k = 1; k <= n; ++k) {
                if (k == i || !w.fields[k - 1].shown) continue;
                if (!w.fields[k - 1].label.empty() &&
                    !edit.Intersect(place.CellsOf(*w.controls.labels[k])).Empty())
                    ADD_FAILURE() << "the edit of " << Describe(t.fields, i) << " covers the caption of "
                                  << Describe(t.fields, k);
                if (k > i && !edit.Intersect(place.CellsOf(*w.controls.edits[k])).Empty())
                    ADD_FAILURE() << "the edit of " << Describe(t.fields, i) << " covers the edit of "
                                  << Describe(t.fields, k);
            }
        }
    }
}

// Whether cells lie whole inside an area.
bool Inside(const forms::CellRect& cells, const forms::CellRect& area) { return area.Intersect(cells) == cells; }

class EditWindowArea : public testing::DataFolderTest {
protected:
    forms::Rig rig;
};

// The edit window of each record as the list window opens it (a window of
// its own over no file, with the record's fields and the cells its window
// declares), left before at its declared cells or at a single pixel: on a
// screen that holds the whole window, the caption, the edit and the note
// of every shown field stand inside its client area, none of them on the
// key line or under "OK-F2".
TEST_F(EditWindowArea, EveryFieldStandsInsideItsEditWindow) {
    struct Kept {
        const char* name;
        const char* size;  // the width and height kept ("": none)
    };
    const Kept kept[] = {{"at its declared cells", ""}, {"left at a single pixel", "1"}};
    std::vector<Table> tables(std::begin(kTables), std::end(kTables));
    tables.insert(tables.end(), std::begin(kTablesWithCoveredEdits), std::end(kTablesWithCoveredEdits));
    for (const Kept& k : kept)
        for (const Table& t : tables) {
            SCOPED_TRACE(std::string(t.name) + ", " + k.name);
            for (std::string_view edge : {"Left", "Top"}) ParSet(kWindowKeyFile, "fCells Akt" + std::string(edge), "");
            for (std::string_view edge : {"Width", "Height"})
                ParSet(kWindowKeyFile, "fCells Akt" + std::string(edge), k.size);
            TfSoub w("fCells");
            w.DeclareFields(t.fields);
            w.Setup({.editCaption = " Záznam "_cp, .editKeyLine = " F2=zápis  Esc=nic "_cp, .edit = t.edit});
            rig.script
                .Then([&] {
                    const forms::Form& form = *w.EditForm();
                    const forms::FormPlacement place(form, {500, 500});
                    const forms::CellRect client = place.Client();
                    const forms::CellRect keys = place.CellsOf(*form.Find<forms::Edit>("eKeys"));
                    const forms::CellRect ok = place.CellsOf(*form.Find<forms::Button>("bOK"));
                    for (std::size_t i = 1; i <= t.fields.size(); ++i) {
                        const std::string field = Describe(t.fields, i);
                        const auto* edit = form.Find<forms::Edit>("Edit" + std::to_string(i));
                        ASSERT_NE(edit, nullptr) << field;
                        if (!edit->Visible()) continue;
                        const std::string n = std::to_string(i);
                        std::vector<const forms::Control*> parts{edit, form.Find<forms::Label>("Label" + n)};
                        if (const auto* note = form.Find<forms::Label>("Help" + n)) parts.push_back(note);
                        for (const forms::Control* part : parts) {
                            const forms::CellRect cells = place.CellsOf(*part);
                            const std::string what = field + ": " + part->Name();
                            EXPECT_TRUE(Inside(cells, client)) << what << " outside the window";
                            EXPECT_TRUE(cells.Intersect(keys).Empty()) << what << " on the key line";
                            EXPECT_TRUE(cells.Intersect(ok).Empty()) << what << " under OK-F2";
                        }
                    }
                })
                .Key(forms::kVkEscape);
            w.EditWindow();
            w.Finish();
        }
}

}  // namespace
}  // namespace zido

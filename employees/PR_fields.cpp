// The rules of the employee edit window's fields: the check when a field is
// left, the choice or look-up on Enter in the fields whose caption begins
// with ">", the texts beside the fields, the histories of the working
// conditions and of the daily working time, the holiday entitlement, and the
// further-data dialog.
#include <algorithm>
#include <utility>

#include "employees/Holidays.h"
#include "employees/PR.h"
#include "employees/PR_dalsi.h"
#include "platform/forms/keys.h"
#include "platform/forms/label.h"
#include "platform/os/end_request.h"
#include "platform/os/process.h"
#include "registers/CodeListLookup.h"
#include "registers/Lookups.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/identifiers.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/LookUp.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/NumberValues.h"
#include "ui/dialogs/Volby.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// The fields by their numbers in the record's field table.
enum EmployeeField : int {
    // FieldEditText, FieldInvalid and Fields are all addressed by these 1-based numbers, so a
    // number here must agree with the record's field table. Fields 23 to 31 form three groups of
    // three, which IsSupplementKey and IsSupplementAmount tell apart by arithmetic.
    kPersonalNo = 1, kName = 2, kSex = 3, kBirthDate = 4, kBirthNoSuffix = 5, kTown = 7, kCostCentre = 9,
    kPayPoint = 10, kCategory = 11, kHireDate = 12, kLeaveDate = 13, kOldLeaveDays = 14, kNewLeaveDays = 15,
    kSupplement1Key = 23, kSupplement3Affects = 31, kPayMethod = 32, kGrossMethod = 33, kHealthInsurer = 34,
    kActivityKind = 35, kTaxMethod = 36, kUnionDues = 37, kDailyHours = 38, kEducation = 43, kOccupation = 45,
    kReducedCapacity = 47, kPension = 48, kMaritalStatus = 49, kPrimaryRelation = 60, kPensionFund = 65,
    kIscoCode = 67, kContact = 69, kAssignedBirthNo = 76, kLifeInsurer = 79, kStartDate = 81,
    kConditionsChange = 96, kAvgDailyHours = 98, kLeaveWeeks = 100, kOic = 102, kHomeMunicipality = 103,
    kOldLeaveHours = 106, kNewLeaveHours = 107,
};

// Given to CheckCentre in the place of the account, since the card's field holds a centre alone.
constexpr std::string_view kDummyAccount = "000000";
// The field of the birth number's last digits, and the whole number
// ('YYMMDD/SSSS') that may be typed into it.
constexpr std::size_t kBirthSuffixChars = 4;
// Six digits, the slash and four more digits: 6 + 1 + 4 = 11. PrepareEditWindow lets the suffix
// field take that many characters, and TakeWholeBirthNumber cuts the entry back to the last four.
constexpr int kWholeBirthNumberChars = 11;
// Compared as a number with the supplement key that stands one field before the amount.
constexpr int kMealAllowanceKey = 220;
// Kept as text because it is written into the field as it stands; MealAllowanceRule turns it into
// a number for comparing.
constexpr std::string_view kMealAllowanceMax = "129.50";
constexpr std::string_view kIscoSearchPage = "https://www.nsp.cz/jednotka-prace/vyhledavani";
constexpr forms::Colour kHeaderInk = 0x00FFFF;
constexpr forms::Colour kHeaderPaper = 0xD04000;
// This key and the next two constants are summed over the year by YearSumOf, for the holiday
// already taken and for the hours an agreement worker has worked.
constexpr int kDays = 3;          // holiday days taken, a key of the cumulative record
constexpr int kHolidayHours = 43;  // holiday hours taken
constexpr int kWorkedHourKeys[] = {2, 21, 22, 32};

// The code lists of the fields that a new card holds as "00".
std::string_view CodeListOf(int field) {
    // The empty answer for other fields is what makes IsUnchosenCode refuse them. A field added
    // here also has to join the loop in TfPr::KlapkaF2, or a new card could pass with its code
    // still unchosen.
    switch (field) {
        case kPayPoint: return "fVyplMista";
        case kCategory: return "fCis62";
        case kHealthInsurer: return "fZdravPoj";
        default: return {};
    }
}
bool IsUnchosenCode(int field, const std::string& text) {
    // Blank text counts as unchosen just as "0" or "00" does, because a search in an empty string
    // also finds nothing other than zeros.
    return !CodeListOf(field).empty() && CutBlanks(text).find_first_not_of('0') == std::string::npos;
}

// The fields whose caption begins with ">" offer a choice on Enter.
bool OffersChoice(const tSoubField& field) { return field.Label.starts_with('>'); }

// FieldExit reads the validity mark of these four after the framework's own exit rule has run; it
// does not check the date again itself.
bool IsDateField(int field) {
    return field == kBirthDate || field == kHireDate || field == kLeaveDate || field == kStartDate;
}
// A date typed where a change needs the day it applies from: a typed date
// that names a day, neither blank nor zeros.
bool NamesADay(const std::string& typed) { return !TypedDate8Invalid(typed) && StrToIntLoose(typed) != 0; }
bool IsSupplementKey(int field) {
    // The first and third field of each group hold payroll keys: 23 gives 0 % 3 = 0 and 25 gives 2
    // % 3 = 2, while 24 gives 1 and is the amount.
    return field >= kSupplement1Key && field <= kSupplement3Affects && (field - kSupplement1Key) % 3 != 1;
}
bool IsSupplementAmount(int field) {
    // The middle field of each group, that is 24, 27 and 30. Its key is the field just before it,
    // which MealAllowanceRule relies on.
    return field >= kSupplement1Key && field <= kSupplement3Affects && (field - kSupplement1Key) % 3 == 1;
}

// Items preceded by "*" for the current one and a blank for the others.
std::vector<std::string> Marked(const std::vector<std::string>& items, int current) {
    // The current position counts from 1, and 0 marks nothing: items "a", "b" with position 2
    // become " a", "*b". The mark makes each text one character longer, so codes have to be read
    // from the unmarked list.
    std::vector<std::string> out;
    for (std::size_t i = 0; i < items.size(); ++i)
        out.push_back((static_cast<int>(i) + 1 == current ? "*" : " ") + items[i]);
    return out;
}

const std::vector<std::string>& FundItems(bool onEnter) {
    // The two lists differ in wording but must keep the same order, since the position chosen is
    // the index into kFundCodes.
    static const std::vector<std::string> leaving = {
        "CP - České pojišťovny"_cp, "KB  - Komerční banky"_cp, "CS - České spořitelny"_cp, "IP - ING", "AZ - Allianz",
        "AX - AXA", "GE - Generali", "ST - ČSOB Stabilita "_cp, "AE - Aegon (Conseq)"};
    static const std::vector<std::string> enter = {
        "CP - České pojišťovny"_cp, "KB  - Komerční banky"_cp, "CS - České spořitelny"_cp, "IP - ING", "AZ - Allianz",
        "AX - AXA", "GE - Generali ", "ST - Stabilita", "AE - Aegon"};
    return onEnter ? enter : leaving;
}
// In the order of FundItems: the third item, for example, is "CS". Inserting a fund means changing
// both lists there and this array together.
constexpr std::string_view kFundCodes[] = {"CP", "KB", "CS", "IP", "AZ", "AX", "GE", "ST", "AE"};
// What may stay in the field when it is left. "CR" is accepted here although the list does not
// offer it, so on Enter a field holding "CR" shows no item marked.
constexpr std::string_view kFundsValid[] = {"CP", "KB", "CS", "AX", "AZ", "IP", "GE", "CR", "ST", "AE"};

const std::vector<std::string>& PensionItems() {
    // The first eight items match kPensionKinds by position. The ninth stands for no pension and
    // has no code there; choosing it empties the field.
    static const std::vector<std::string> items = {
        "1  - starobní"_cp, "2  - plný invalidní"_cp, "8 - částečný invalidní"_cp, "A - cizí starobní"_cp,
        "B - cizí plný invalidní"_cp, "C - cizí část.inv"_cp, "N - nárok bez pobírání důch."_cp, "P - předčasný"_cp,
        "Žádný důch."_cp};
    return items;
}
// Each kind is padded to three characters, so the date that follows starts at the fourth.
// PensionRule pads the typed kind in the same way before it searches here.
constexpr std::string_view kPensionKinds[] = {"1  ", "2  ", "8  ", "A  ", "B  ", "C  ", "N  ", "P  "};

const std::vector<std::string>& KindItems() {
    // The order is free, as the code is read from the item's own text up to the first " - "; each
    // item must therefore begin with its code and that separator. ActivityKindDialog has room for
    // fifty marks, and these are 35 items.
    static const std::vector<std::string> items = {
        "1 - pracovní pom."_cp, "2 - druhý prac..pom."_cp, "3 - třetí prac.pom."_cp, "4 - čtvrtý prac.pom."_cp,
        "5 - pátý prac.pom."_cp, "6 - šestý prac.pom."_cp, "7 - sedmý prac.pom."_cp, "8 - osmý prac.pom."_cp,
        "9 - devátý prac.pom."_cp, "A - dohoda o prac.čin."_cp, "B - druhá dohoda o prac.čin."_cp,
        "C - třetí dohoda o prac.čin."_cp, "D - čtvrtá dohoda o prac.čin."_cp, "E - pátá dohoda o prac.čin."_cp,
        "F - šestá dohoda o prac.čin."_cp, "G - sedmá dohoda o prac.čin."_cp, "H - osmá dohoda o prac.čin."_cp,
        "I - devátá dohoda o prac.čin."_cp, "J - desátá dohoda o prac.čin."_cp, "K - dobrovolný prac.peč.služby"_cp,
        "M - pěstoun dle §40a), zák.117/1995Sb"_cp, "N - smluvní zam."_cp, "O - člen družstva"_cp,
        "P - prokurista", "Q - člen kolektivního org.právnické osoby"_cp, "R - likvidátor"_cp,
        "S - společník,jednatel, komandista"_cp, "10 - nepatří do výkazu soc.poj."_cp,
        "11 - dohoda o provedení práce"_cp, "90 - os.se zdr.post.v přípr.na zam. kód 10"_cp,
        "91 - os.s příjmem v důsl.škod při prac.úkolech, kód 11"_cp,
        "92 - os.s příjmem-sml.vztah prostř.os.se sídlem v zahr. , kód 12"_cp,
        "93 - os.s příjmem vypl.plátcem bez závislé činnosti , kód 13"_cp,
        "94 - neuvolněný člen zastupitelstva, kód 14"_cp, "99 - žáci a učni"_cp};
    return items;
}
// The code of an item of the kind list: the text before " - ".
std::string KindCode(const std::string& item) { return item.substr(0, item.find(" - ")); }


}  // namespace

// ---------------------------------------------------------------------------
// Leaving a field.

void TfPr::FieldExit(int field, std::string& text) {
    // The framework's rule comes first because the date branch below reads the validity mark it
    // leaves. The text is passed by reference and may come back changed.
    TfSoub::FieldExit(field, text);
    // The rules below read the card through FieldEditText, so the box must hold the current text
    // before any of them runs.
    SetFieldEditText(field, text);
    // Moving up to an earlier field does not start the recomputation of the holiday, neither from
    // the leave date nor from the daily hours of a new card.
    const bool up = KeyCode == forms::kVkUp;
    if (field == kPersonalNo) {
        // The number of an employee being edited is in the file already, so the test for a
        // duplicate would refuse his own number.
        if (EditExisting) return;
        if (text == kBlankPersonalNo) {
            ShowMessage("Nepoužívejte os.číslo 00000."_cp);
            text.clear();
            SetFieldEditText(field, text);
            FieldInvalid[field] = 1;
            // With its number refused, the card's record goes back to the template of a new
            // employee.
            rec_ = template_;
            return;
        }
        // Unlike the number of zeros above, a duplicate does not return here: the emptied text
        // goes through the common end of the method and the header is drawn again.
        FieldInvalid[field] = PersonalNoExists(text) ? 1 : 0;
        if (FieldInvalid[field] == 1) {
            ShowMessage(" Os.číslo "_cp + text + " již existuje ! "_cp);
            text.clear();
            SetFieldEditText(field, text);
            rec_ = template_;
        }
    } else if (field == kSex) {
        // Anything but a single "0" or "1", an empty text included, is refused. The birth number
        // is built from this value.
        FieldInvalid[field] = text == "0" || text == "1" ? 0 : 1;
    } else if (field == kBirthNoSuffix) {
        // On success the text has been cut to the last four digits, which is why the box is
        // written again below before the check of the number.
        FieldInvalid[field] = TakeWholeBirthNumber(text) ? 0 : 1;
        SetFieldEditText(field, text);
        // Returning here leaves the refused entry in the box for correction and does not store it
        // as the field's value.
        if (FieldInvalid[field] == 1) return;
        // This gives a message and does not touch the validity mark, so the cursor may go on.
        WarnOfWrongBirthNumber(text);
    } else if (IsDateField(field)) {
        // The dates are held to the typed-date check as the card's fields
        // are left (the table says they hold dates).
        if (FieldInvalid[field] == 1) {
            // The birth number above the card was drawn from the date typed.
            if (field == kBirthDate) ShowHeader(FieldEditText(kOic));
            return;
        }
        // The start date is filled from the hire date while it is blank or zeros; a start date
        // already typed is kept.
        if (field == kHireDate && StrToIntLoose(FieldEditText(kStartDate)) == 0) SetFieldEditText(kStartDate, text);
        if (field == kLeaveDate && !IsAgreementWorker(FieldEditText(kActivityKind)) && text != "00000000" && !up) {
            // The holiday module computes from the record, not from the boxes, so the new date
            // must be in the record before the recomputation.
            rec_.leaveDate = text;
            RecomputeEntitlement(Reduction::ByHolidayTaken);
        }
    } else if (OffersChoice(Fields[field]) && CutBlanks(text).empty()) {
        // A field with a list left empty has nothing to look up: the cursor
        // passes on as in any other field; Enter still offers the list.
        FieldInvalid[field] = 0;
    } else if (field == kCostCentre) {
        FieldInvalid[field] = 0;
        // "00000" stands for no cost centre and passes without a look-up.
        if (text != "00000") {
            // CheckCentre works on a copy and may hand back another centre than the one typed; the
            // copy then replaces the text.
            std::string centre = text;
            FieldInvalid[field] = CheckCentre(kDummyAccount, centre) ? 1 : 0;
            text = centre;
            SetFieldEditText(field, text);
        }
    } else if (IsUnchosenCode(field, text)) {
        // Not chosen yet: the cursor passes; F2 asks for the code.
        FieldInvalid[field] = 0;
    } else if (field == kPayPoint) {
        CheckCode(field, "fVyplMista", text, CodeRule::Leaving);
    } else if (field == kCategory) {
        CheckCode(field, "fCis62", text, CodeRule::Leaving);
    } else if (IsSupplementKey(field)) {
        // "000" means that the supplement is not used. Both key fields of a group are checked
        // against the same list.
        if (text == "000") FieldInvalid[field] = 0;
        else CheckCode(field, PayrollKeyList(), text, CodeRule::Leaving);
    } else if (IsSupplementAmount(field)) {
        MealAllowanceRule(field, text);
    } else if (field == kPayMethod) {
        // A value out of range opens the list, and PayMethodChoice sets the validity mark itself;
        // a correct one clears it here.
        if (text != "0" && text != "1" && text != "2") PayMethodChoice(field, text);
        else FieldInvalid[field] = 0;
    } else if (field == kGrossMethod) {
        static constexpr std::string_view kValid[] = {"0", "1", "2", "3", "4", "5", "6", "11", "12"};
        // The field is formatted to its width, so blanks are dropped before comparing: " 3" and
        // "3" are the same method.
        const std::string value = RemoveBlanks(text);
        if (std::find(std::begin(kValid), std::end(kValid), value) == std::end(kValid)) GrossMethodChoice(field, text, false);
        else FieldInvalid[field] = 0;
    } else if (field == kHealthInsurer) {
        CheckCode(field, "fZdravPoj", text, CodeRule::Leaving);
    } else if (field == kActivityKind) {
        // Enter offers the kinds whatever the field holds; leaving offers
        // them only for a kind that is not one of them.
        const KindOffer offer = std::exchange(kind_on_enter_, false) ? KindOffer::Always : KindOffer::WhenWrong;
        // Ended skips the common end of the method. It comes back when the applying of saved
        // values was broken off and also for an agreement worker, whose kind the dialog has
        // already put into the box.
        if (ActivityKindDialog(text, offer) == KindStep::Ended) return;
    } else if (field == kTaxMethod) {
        // The position 0 tells the choice that the field is being left: no item is marked. If the
        // list is closed without a choice, the text stays as it was and the field still counts as
        // valid.
        if (text != "0" && text != "1" && text != "2") TaxMethodChoice(text, 0);
        FieldInvalid[field] = 0;
    } else if (field == kUnionDues) {
        if (text != "0" && text != "1" && text != "2") UnionDuesChoice(text, 0);
        FieldInvalid[field] = 0;
    } else if (field == kDailyHours) {
        DailyHoursRule(text, up);
    } else if (field == kEducation) {
        // The same letters as in the list of EducationChoice. A letter added to one has to be
        // added to the other, or the list would offer a code that opens it again on leaving.
        static constexpr std::string_view kLetters = "ABCDEHJKLMNPRTV";
        if (text.empty() || kLetters.find(text[0]) == std::string_view::npos) EducationChoice(text, 0);
        FieldInvalid[field] = 0;
    } else if (field == kReducedCapacity) {
        static constexpr std::string_view kValid[] = {"CI ", "PI ", "ZTP", "OZP"};
        // Cut or padded to three characters, so that "CI" is compared as "CI " with the codes
        // above.
        const std::string head = FitText(text, 3);
        if (CutBlanks(text).empty() || std::find(std::begin(kValid), std::end(kValid), head) != std::end(kValid)) {
            FieldInvalid[field] = 0;
        } else {
            // Closing the list without a choice empties the field, and an empty field is valid; an
            // unknown code thus does not remain.
            if (!ReducedCapacityChoice(text, 0)) text.clear();
            FieldInvalid[field] = 0;
        }
    } else if (field == kPension) {
        PensionRule(text);
    } else if (field == kMaritalStatus) {
        // The comparison is by characters, so the length has to be tested as well: "10" sorts
        // between "1" and "4" and would otherwise pass.
        if (text < "1" || text > "4" || text.size() != 1) MaritalChoice(text, 0);
        FieldInvalid[field] = 0;
    } else if (field == kPrimaryRelation) {
        const std::string value = CutBlanks(text);
        if (value != "ANO" && value != "NE") PrimaryRelationQuestion(text);
    } else if (field == kPensionFund || field == kLifeInsurer) {
        // The first two characters decide, so whatever follows a known fund code stays in the
        // field untouched.
        const std::string head = FitText(text, 2);
        if (!CutBlanks(text).empty() &&
            std::find(std::begin(kFundsValid), std::end(kFundsValid), head) == std::end(kFundsValid)) {
            if (!FundChoice(field, text, false)) text.clear();
        }
        FieldInvalid[field] = 0;
    } else if (field == kContact) {
        // Leaving the contact field leads on to the further data; FieldF4 opens the same dialog
        // from elsewhere on the card.
        OpenFurtherData();
    } else if (field == kLeaveWeeks) {
        // Put into the record at once, because the holiday entitlement is computed from the
        // record.
        rec_.leaveWeeksPerYear = FitText(text, 15);
    }
    // The common end for the rules that did not return: box, stored value and the texts beside the
    // field are brought to the same final text.
    SetFieldEditText(field, text);
    Fields[field].Value = text;
    ShowDerived(field, text);
}

// ---------------------------------------------------------------------------
// Enter in a field.

void TfPr::FieldAccepted(int field, std::string& text) {
    if (field == kTown) {
        // The list gives two values: its name goes into the town and its key into the home
        // municipality. Without a choice both keep what they hold.
        if (const std::optional<CodeListEntry> e = PickCode("fZuj", text)) {
            text = e->name;
            SetFieldEditText(kHomeMunicipality, e->key);
        }
    } else if (field == kCostCentre) {
        std::string centre = text;
        PickCentre(centre);
        text = centre;
    } else if (field == kPayPoint) {
        // With the Enter rule the list opens at once. The exit rule at the end of this method then
        // looks the code up again and, since a chosen code exists, passes without a second list.
        CheckCode(field, "fVyplMista", text, CodeRule::Enter);
    } else if (field == kCategory) {
        CheckCode(field, "fCis62", text, CodeRule::Enter);
    } else if (IsSupplementKey(field)) {
        CheckCode(field, PayrollKeyList(), text, CodeRule::Enter);
    } else if (field == kPayMethod) {
        PayMethodChoice(field, text);
    } else if (field == kGrossMethod) {
        GrossMethodChoice(field, text, true);
    } else if (field == kHealthInsurer) {
        CheckCode(field, "fZdravPoj", text, CodeRule::Enter);
    } else if (field == kActivityKind) {
        // The exit rule below runs the dialog.
        kind_on_enter_ = true;
    } else if (field == kTaxMethod) {
        // The values count from 0 and the list positions from 1, so "1" marks the second item. A
        // position above zero also tells the choice that Enter called it.
        TaxMethodChoice(text, StrToIntLoose(text) + 1);
    } else if (field == kUnionDues) {
        UnionDuesChoice(text, StrToIntLoose(text) + 1);
    } else if (field == kEducation) {
        EducationChoice(text, 0);
    } else if (field == kOccupation) {
        static const std::vector<std::string> items = {"záchranář"_cp, "člen HZS"_cp, "studující"_cp, "rizikpovo",
                                                       "ovoce/zelenina (pro sledu soc.poj.7,1%"};
        const int item = Choose(items, "Povolání Esc a vepište cokoliv nebo -vyberte závazně ( slouží pro "_cp +
                                           "zvýšení/snížení odvodu soc.poj.)"_cp);
        // The first four items go in as worded, the fifth in a shortened form. Closing the list
        // keeps whatever was typed, as this field also takes free text.
        if (item >= 1 && item <= 4) text = items[static_cast<std::size_t>(item - 1)];
        else if (item == 5) text = "ovoce/zel";
    } else if (field == kReducedCapacity) {
        static constexpr std::string_view kCodes[] = {"CI ", "PI ", "ZTP", "OZP"};
        const auto at = std::find(std::begin(kCodes), std::end(kCodes), FitText(text, 3));
        // The position found counts from 0 and is raised by one; 0 is left for a text that is none
        // of the codes, so that no item is marked.
        ReducedCapacityChoice(text, at == std::end(kCodes) ? 0 : static_cast<int>(at - std::begin(kCodes)) + 1);
    } else if (field == kPension) {
        // Everything after the kind's single character is kept as the date, so choosing another
        // kind does not lose it. The padding to 15 characters makes the cut valid for an empty
        // field too.
        const std::string date = FitText(text, 15).substr(1);
        // Asked until answered, or until the end of the program is asked
        // for: the field then keeps its text.
        for (;;) {
            const int item = Choose(PensionItems(), " Druh důchodu"_cp);
            if (item == 0 && os::EndRequested()) break;
            if (item >= 1 && item <= 8) {
                // Three characters of kind and then the date without blanks, for example "1
                // 01012020". If there is no date, PensionRule asks for one when the exit rule runs
                // below.
                text = std::string(kPensionKinds[item - 1]) + RemoveBlanks(date);
                break;
            }
            if (item == 9) {
                text.clear();
                break;
            }
        }
    } else if (field == kMaritalStatus) {
        // These codes start at 1, so the number is the list position itself; an empty field is
        // meant to give 0 and no mark.
        MaritalChoice(text, StrToIntLoose(text));
    } else if (field == kPrimaryRelation) {
        PrimaryRelationQuestion(text);
    } else if (field == kPensionFund || field == kLifeInsurer) {
        // Unlike the other choices, closing this list blanks the field; the exit rule accepts a
        // blank fund.
        if (!FundChoice(field, text, true)) text = std::string(15, ' ');
    } else if (field == kIscoCode) {
        if (const std::optional<CodeListEntry> e = PickCode("fISCO", text)) text = e->key;
        // With neither a typed nor a chosen code, the public search page for occupations is opened
        // so that the user can find one.
        if (CutBlanks(text).empty()) os::OpenInBrowser(kIscoSearchPage);
    }
    // The box is set before the exit rule, which reads other fields and this one through their
    // boxes. Running FieldExit here subjects a chosen value to the same checks as a typed one.
    SetFieldEditText(field, text);
    FieldExit(field, text);
}

// ---------------------------------------------------------------------------
// The look-ups in the code lists.

std::string TfPr::PayrollKeyList() const {
    // An archive of a year before 2008 has the keys of those years.
    if (UpperCz(employee_file_) != UpperCz(kCurrentEmployeeFile)) {
        // The year is read from the fifth to eighth character of the archive's file name: a name
        // whose first eight characters end in "2007" gives 2007 and the older list.
        const int year = StrToIntLoose(FitText(employee_file_, 8).substr(4, 4));
        if (year < 2008) return "fCis61";
    }
    return "fCis60";
}

void TfPr::CheckCode(int field, std::string_view list, std::string& text, CodeRule rule) {
    // Without the list's unit in the program the code cannot be checked:
    // it is kept as typed.
    if (!CodeListRegistered(list)) {
        // Clearing the mark lets the cursor pass and lets the card be saved with the code
        // unchecked.
        FieldInvalid[field] = 0;
        return;
    }
    // Enter shows the list at once, standing on the code the field holds
    // (or on its first row): Enter there takes that code again, another row
    // another code. Leaving takes a code that exists as typed; the list
    // opens on the typed code otherwise (EnterLookUp).
    const std::optional<CodeListEntry> e =
        rule == CodeRule::Enter ? PickCode(list, text)
                                : EnterLookUp([&] { return LookUpCode(list, text); }, [&] { return PickCode(list, text); });
    // Trailing blanks do not count. The same code keeps the text exactly as typed, without
    // formatting it again.
    if (e && CutBlanksRight(e->key) == CutBlanksRight(text)) {
        FieldInvalid[field] = 0;
        return;
    }
    if (e) {
        // Another key was picked; it is brought to the field's format, since the list's key may
        // differ from it in width.
        text = e->key;
        FormatFieldText(field, text);
        FieldInvalid[field] = 0;
    } else if (rule == CodeRule::Leaving) {
        // Closing the list after Enter leaves the mark alone, because FieldAccepted goes on to the
        // exit rule, which judges the text. Leaving has no later check, so the refusal is made
        // here.
        FieldInvalid[field] = 1;
    }
}

// ---------------------------------------------------------------------------
// The choices.

bool TfPr::EndsApply(bool left) {
    // True comes back just when a question was left while saved values are being applied; the edit
    // window is then closed as by Esc, and the caller must stop at once. In ordinary editing the
    // answer is false and the caller goes on with its own rule for Esc.
    if (!left || !ApplyingSavedValues()) return false;
    LeaveEditAsEscape();
    return true;
}

bool TfPr::ApplyEnded() const {
    // Choose closes the edit window without telling its caller. A caller that would ask further
    // questions tests the window's modal result here and stops.
    return ApplyingSavedValues() && EditForm() && EditForm()->GetModalResult() != forms::ModalResult::kNone;
}

int TfPr::Choose(const std::vector<std::string>& items, std::string_view caption) {
    // Positions count from 1; 0 means that the list was closed without a choice.
    const int item = ChooseFromList(10, 10, NoHelp, items, caption);
    EndsApply(item == 0);
    return item;
}

void TfPr::PayMethodChoice(int field, std::string& text) {
    const int item = Choose({"0 - v hotovosti", "1 - na účet"_cp, "2 - poštou"_cp}, " Způsob výplaty "_cp);
    if (item >= 1 && item <= 3) {
        // The first item is method 0, so the code is the position less one.
        text = std::to_string(item - 1);
        FieldInvalid[field] = 0;
    } else if (text != "0" && text != "1" && text != "2") {
        // Closing the list refuses the field just when it holds none of the three methods; a valid
        // value stays as it was.
        FieldInvalid[field] = 1;
    }
}

void TfPr::GrossMethodChoice(int field, std::string& text, bool onEnter) {
    const int item = Choose({"0 - přes vykazování HM"_cp, "1 - automat HM - fix", "2 - automat HM - časovka"_cp,
                             "3 - automaticky svátky"_cp, "4 - automaticky jen příplatky"_cp,
                             "5 - svátky a příplatky"_cp,
                             onEnter ? "6 - konto pracovní doby"_cp : "6 - konto prac.doby",
                             "11 - fix z docházky"_cp, "12 - časovka z docházky"_cp},
                            " Způsob výpočtu HM "_cp);
    // The methods are not consecutive, so the position is translated: the seventh item is 6, but
    // the eighth is 11. The order must match the list above.
    static constexpr int kMethods[] = {0, 1, 2, 3, 4, 5, 6, 11, 12};
    if (item >= 1 && item <= 9) {
        text = std::to_string(kMethods[item - 1]);
        FormatFieldText(field, text);
        FieldInvalid[field] = 0;
    } else if (!onEnter) {
        // After Enter the mark is left as it is, since the exit rule that follows checks the text
        // and opens the list again if it is wrong.
        FieldInvalid[field] = 1;
    }
}

void TfPr::TaxMethodChoice(std::string& text, int current) {
    // The position serves as the sign of the caller too: leaving passes 0, Enter at least 1 for a
    // value from 0 to 2.
    const bool onEnter = current > 0;
    std::vector<std::string> items = {
        "0 - podle měsíční tabulky (podepsané prohlášení k dani)"_cp, "1 - NENÍ podepsané prohl.k dani"_cp,
        onEnter ? "2 - podepsané prohl.a je to další prac.poměr ve firmě"_cp
                : "2 - podepsané prohl. a je to další prac.poměr ve firmě"_cp};
    if (onEnter) items = Marked(items, current);
    const int item = Choose(items, " Způsob zdanění "_cp);
    if (item >= 1 && item <= 3) text = std::to_string(item - 1);
}

void TfPr::UnionDuesChoice(std::string& text, int current) {
    std::vector<std::string> items = {"0 - nepočítat"_cp, "1 - udržovací příspěvek"_cp, "2 - počítat"_cp};
    // Marked for Enter alone; on leaving, the text is none of the three values and there is
    // nothing to mark.
    if (current > 0) items = Marked(items, current);
    const int item = Choose(items, " Odborové příspěvky "_cp);
    if (item >= 1 && item <= 3) text = std::to_string(item - 1);
}

void TfPr::EducationChoice(std::string& text, int) {
    static const std::vector<std::string> items = {
        "A - bez vzdělání"_cp, "B - neúplné základní"_cp, "C - základní"_cp, "D - nižší střední"_cp,
        "E - nižší střední odborné"_cp, "H - stř.odborné sw výučním listem"_cp,
        "J - stř.odb.bez maturitya bez výuč.listu"_cp, "K - úplné střední všeobecné"_cp,
        "L - úplné stř.odb.s výuč.l. a maturitou"_cp, "M - úplné stř.odb. s maturitou"_cp, "N - vyšší odborné"_cp,
        "P - vyšší odb.v konzervatoři"_cp, "R - vysokoškolské bakalářské"_cp, "T - vysokoškolské magisterské"_cp,
        "V - vysokoškolské doktorské"_cp};
    const int item = Choose(items, " Vzdělání "_cp);
    // The code is the first letter of the item, so the wording of each item must begin with it.
    if (item >= 1 && item <= static_cast<int>(items.size())) text = items[static_cast<std::size_t>(item - 1)].substr(0, 1);
}

bool TfPr::ReducedCapacityChoice(std::string& text, int current) {
    // In the order of the items below; each code is three characters, as the exit rule compares
    // them.
    static constexpr std::string_view kCodes[] = {"CI ", "PI ", "ZTP", "OZP"};
    std::vector<std::string> items = {"CI  - částečná invalidita"_cp, "PI  - plná invalidita"_cp,
                                      "ZTP - držitel průk.těžce postiženého"_cp,
                                      "OZP - osoba zdravotně znevýhodněná"_cp};
    if (current > 0) items = Marked(items, current);
    const int item = Choose(items, " Změněná prac.schopnost"_cp);
    // False leaves the text untouched and the callers differ in what follows: leaving empties the
    // field, Enter keeps it.
    if (item < 1 || item > 4) return false;
    text = std::string(kCodes[item - 1]);
    return true;
}

void TfPr::MaritalChoice(std::string& text, int current) {
    std::vector<std::string> items = {"1 - svobodný"_cp, "2 - ženatý, vdaná"_cp, "3 - rozvedený"_cp,
                                      "4 - vdovec, vdova"_cp};
    if (current > 0) items = Marked(items, current);
    const int item = Choose(items, " Rodinný stav "_cp);
    // The codes run from 1 to 4 like the positions, so nothing has to be translated.
    if (item >= 1 && item <= 4) text = std::to_string(item);
}

void TfPr::PrimaryRelationQuestion(std::string& text) {
    const YesNoAnswer primary =
        AskYesNoOrLeave(10, 10, "Primární pracovně právní vztah zaměstnance (ID10495 v JMHZ)"_cp);
    // Leaving the question stops here while saved values are applied, and the text is kept. In
    // ordinary editing it goes on to the next line and counts as "NE".
    if (EndsApply(primary == YesNoAnswer::Left)) return;
    text = primary == YesNoAnswer::Yes ? "ANO" : "NE";
}

bool TfPr::FundChoice(int field, std::string& text, bool onEnter) {
    std::vector<std::string> items = FundItems(onEnter);
    if (onEnter) {
        const auto at = std::find(std::begin(kFundCodes), std::end(kFundCodes), FitText(text, 2));
        // A code missing from kFundCodes gives position 0, and the list opens with no mark.
        items = Marked(items, at == std::end(kFundCodes) ? 0 : static_cast<int>(at - std::begin(kFundCodes)) + 1);
    }
    const int item = Choose(items, field == kPensionFund ? " Penzijní fond "_cp : " Životní pojištění u "_cp);
    // False tells the caller that nothing was chosen; both callers then clear the field.
    if (item < 1 || item > 9) return false;
    text = std::string(kFundCodes[item - 1]);
    return true;
}

void TfPr::PensionRule(std::string& text) {
    // Kinds are compared in capitals, so "a" is taken as "A".
    text = UpperCz(text);
    const std::string padded = FitText(text, 15);
    // The first character is the kind and the other fourteen the date: "1 01012020" splits into "1
    // " and "01012020" and is put together again as "1  01012020".
    std::string kind = padded.substr(0, 1) + "  ";
    std::string date = RemoveBlanks(padded.substr(1, 14));
    const bool known = std::find(std::begin(kPensionKinds), std::end(kPensionKinds), kind) != std::end(kPensionKinds);
    if (!known) {
        kind.clear();
        // An empty field asks nothing and stays empty. The ninth item or a closed list also leaves
        // the kind empty, and then the whole text is dropped at the end, the date with it.
        if (!CutBlanks(text).empty()) {
            const int item = Choose(PensionItems(), " Druh důchodu"_cp);
            if (item >= 1 && item <= 8) kind = std::string(kPensionKinds[item - 1]);
        }
    }
    // A date typed after the kind is a typed date as any other: one that is
    // none is refused and asked for.
    if (!kind.empty() && !date.empty() && TypedDate8Invalid(date)) {
        ShowMessage("Chybné datum"_cp);
        // Clearing the wrong date makes the next step ask for a new one.
        date.clear();
    }
    if (!kind.empty() && date.empty()) {
        std::string answer(8, ' ');
        // If the question is left, the kind is stored without a date, and the date is asked for
        // again the next time the field is left.
        if (AskDate(10, 10, "Důchod od DDMMRRRR "_cp, answer)) date = answer;
        else EndsApply(true);
    }
    // Without a kind a date has no meaning here, so it is not kept on its own.
    text = kind.empty() ? std::string() : kind + date;
}

// The meal allowance (key 220 in the supplement key before the amount) is
// at most the daily maximum. The amount and the maximum are compared as
// numbers: any lower amount is offered the maximum.
void TfPr::MealAllowanceRule(int field, std::string& text) {
    // The key is one field before the amount: for amount 24 it is read from 23. Amounts of other
    // keys are not limited.
    if (StrToIntLoose(FieldEditText(field - 1)) != kMealAllowanceKey) return;
    const Curr amount = StrToCurrLoose(text);
    const Curr maximum = StrToCurrLoose(kMealAllowanceMax);
    const std::string shown = FormatNum("###.##", StrToFloatLoose(kMealAllowanceMax));
    std::string max(kMealAllowanceMax);
    // An amount above the limit is replaced without asking: 130 becomes 129.50.
    if (amount > maximum) {
        ShowMessage("maximální výše stravenkového paušálu je od 1.1.2026 "_cp + shown +
                    " Kč/den do 31.12.2025 to bylo 123,90 Kč."_cp);
        text = max;
        FormatFieldText(field, text);
    } else if (amount < maximum && amount.raw > 0) {
        // A lower amount may be intended, so 123.90 is replaced just after "Yes". Zero and
        // negative amounts reach neither branch and stay as typed.
        const YesNoAnswer overwrite =
            AskYesNoOrLeave(10, 10, "Maximální výše stravenkového paušálu je od 1.1.2026 "_cp + shown +
                                        " Kč/den do 31.12.2025 to bylo 123,90 Kč. PŘEPSAT ?"_cp);
        if (overwrite == YesNoAnswer::Yes) {
            text = max;
            FormatFieldText(field, text);
        }
        EndsApply(overwrite == YesNoAnswer::Left);
    }
}

// ---------------------------------------------------------------------------
// The activity kind.

TfPr::KindStep TfPr::ActivityKindDialog(std::string& text, KindOffer offer) {
    // The five characters are the kind in two, "M" for employment of small extent, then "S" for a
    // statutory representative or a letter T to Z for kind "11", and "S" for a student. "1 M S" is
    // thus a first employment of small extent held by a student.
    std::string t = FitText(text, 5);
    const std::string kind = CutBlanksRight(t.substr(0, 2));
    const std::vector<std::string>& items = KindItems();
    int position = 0;
    // The last match wins and 0 stays when the kind is not in the list, which makes the text
    // unknown below.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (KindCode(items[i]) == CutBlanks(kind)) position = static_cast<int>(i) + 1;
    const char small = t[2], student = t[4];
    // An agreement to perform work ("11") is known only with its code.
    const bool coded = RemoveBlanks(t.substr(0, 2)) != "11" || (t[3] >= 'T' && t[3] <= 'Z');
    // The fourth character is judged for kind "11" alone, through the condition above; for other
    // kinds whatever it holds passes here.
    const bool known =
        position > 0 && (small == ' ' || small == 'M') && (student == ' ' || student == 'S') && coded;
    if (offer == KindOffer::Always || !known) {
        std::string marks(50, ' ');
        // The mark has to stand at the item's place counted from 0, hence the position less one.
        if (position > 0) marks[static_cast<std::size_t>(position - 1)] = '*';
        const std::string caption = " Označ myší nebo kl.Mezera -jeden druh činnosti"_cp;
        ParSet("par\\VOLBY.PAR", caption, marks);
        // The marked copy is what is shown; the code is read from the unmarked items below, whose
        // first character is the code itself.
        const int item = Choose(Marked(items, position), caption);
        if (item == 0 && ApplyEnded()) return KindStep::Ended;
        if (item >= 1 && item <= static_cast<int>(items.size())) {
            const std::string code = KindCode(items[static_cast<std::size_t>(item - 1)]);
            // The two characters of the kind are replaced and the three after them kept, so the
            // options that follow are changed on their own.
            t = FitText(code, 2) + t.substr(2);
        }
        if (ChooseOptions(10, 10, NoHelp,
                          {" PRAC.POM.MALÉHO ROZSAHU"_cp, " STATUTÁRNÍ ZÁSTUPCE"_cp, " STUDENT"},
                          "Zovol pomocí myši nebo Insert"_cp)) {
            // The results come in the order of the three options and "A" means ticked. Confirming
            // writes all three places; leaving the options keeps those the text had.
            t[2] = DialogResults(1) == "A" ? 'M' : ' ';
            t[3] = DialogResults(2) == "A" ? 'S' : ' ';
            t[4] = DialogResults(3) == "A" ? 'S' : ' ';
        } else if (EndsApply(true)) {
            return KindStep::Ended;
        }
        // Confirming the options has just put "S" or a blank in the place where an agreement "11"
        // keeps its letter, so the letter can be asked for after them and not before.
        if (RemoveBlanks(t.substr(0, 2)) == "11" && (t[3] < 'T' || t[3] > 'Z')) {
            const int code = Choose({"T", "U", "V", "W", "X", "Y", "Z"}, "Vyber kód dohpdy"_cp);
            if (code == 0 && ApplyEnded()) return KindStep::Ended;
            // The letters are consecutive: the third item gives 'T' + 3 - 1 = 'V'. With no choice
            // the place keeps its character and the refusal test below judges the text.
            if (code >= 1 && code <= 7) t[3] = static_cast<char>('T' + code - 1);
        }
    }
    // The mark is cleared first, so a refusal from an earlier attempt does not outlast a corrected
    // kind.
    FieldInvalid[kActivityKind] = 0;
    if (const std::string refusal = ActivityKindRefusal(t); !refusal.empty()) {
        ShowMessage(refusal);
        FieldInvalid[kActivityKind] = 1;
    }
    // The text goes back to the caller and into the box even when it was refused, so the user sees
    // what is to be corrected.
    text = t;
    SetFieldEditText(kActivityKind, text);
    // The box must be set before this point: the agreement rule blanks and fills other fields, and
    // later rules read the kind from the box to tell an agreement worker.
    if (FieldInvalid[kActivityKind] == 0 && IsAgreementWorker(text)) {
        AgreementWorkerRule();
        return KindStep::Ended;
    }
    return KindStep::Stored;
}

// ---------------------------------------------------------------------------
// Working time and holiday.

void TfPr::DailyHoursRule(std::string& text, bool up) {
    // Agreement workers have their holiday hours set by AgreementWorkerRule, not by the daily
    // working time.
    if (IsAgreementWorker(FieldEditText(kActivityKind))) return;
    const long double hours = StrToFloatLoose(text);
    if (!EditExisting) {
        if (up) return;
        // The module computes from the record, so the card is packed into it first; the hours are
        // set after that so that packing cannot replace them with an earlier value.
        PackFields();
        rec_.dailyHours = hours;
        // For a new card the computed entitlement goes in whole; holiday already taken is not
        // subtracted.
        RecomputeEntitlement(Reduction::None);
        return;
    }
    // Compared with the hours as saved: an unchanged value needs no date and no entry in the
    // history.
    if (hours == saved_daily_hours_) return;
    // Asked until a day is given and confirmed (the typed-date check
    // refuses what is no day, and blanks ask again); "Ne" asks again.
    std::string date;
    // The date is filled in one place, after "Yes". Each other way out of the loop leaves it
    // empty, which the test below takes as no change.
    for (;;) {
        std::string answer(8, ' ');
        if (!AskDate(10, 13, "Doplňte datum od kdy platí změna denní pracovní doby(ddmmrrrr)"_cp, answer) ||
            os::EndRequested())
            break;
        // Blanks or zeros would give a history entry without a day, so the question is put again.
        if (!NamesADay(answer)) continue;
        const YesNoAnswer right = AskYesNoOrLeave(10, 10, "Změna pracovního úvazku od "_cp + answer + " na " +
                                                              RemoveBlanks(text) + " hod/den je správně?"_cp);
        if (right == YesNoAnswer::Yes) {
            date = answer;
            break;
        }
        if (right == YesNoAnswer::Left || os::EndRequested()) break;
        ShowMessage("Vyplňte je prosím správně."_cp);
    }
    if (date.empty()) {
        // Left by Esc or the close of a question (or the end of the
        // program): the box gets the stored hours back and nothing is
        // recorded; saved values being applied end there.
        text = Fields[kDailyHours].StartValue;
        // The result is not needed, since the method returns in either case.
        EndsApply(true);
        return;
    }
    // The entry pairs the date of the change with the hours valid until then; the new hours go
    // into the record separately.
    const std::string history = AppendHistory(FieldEditText(kAvgDailyHours), DailyHoursEntry(date, saved_daily_hours_));
    // The box, the stored value and the record hold the history each for itself, so all three are
    // set; otherwise a later read of one of them would miss the entry.
    SetFieldEditText(kAvgDailyHours, history);
    Fields[kAvgDailyHours].Value = history;
    rec_.avgDailyHours = history;
    rec_.dailyHours = hours;
    RecomputeEntitlement(Reduction::ByHolidayTaken);
}

void TfPr::RecomputeEntitlement(Reduction reduction) {
    // The holiday module computes the entitlement; without it the fields
    // keep what they hold.
    const auto* compute = Modules().Find(kHolidayEntitlementOf);
    // The module may be absent, or registered with no function behind it; both cases end here.
    if (!compute || !*compute) return;
    // The record is the module's sole input from here, so callers have to put the changed date or
    // hours into it beforehand.
    const HolidayEntitlement e = (*compute)(rec_);
    long double days = e.days, hours = e.hours;
    if (reduction == Reduction::ByHolidayTaken) {
        const std::string personalNo = rec_.personalNo.str();
        // The days and the hours taken are kept under separate keys and subtracted separately; one
        // is not converted into the other. With 20 days computed and 5 taken, 15 are shown.
        const long double taken = YearSumOf(personalNo, kDays);
        const long double hoursTaken = YearSumOf(personalNo, kHolidayHours);
        ShowMessage("upravím o již vyčerpanou ŘD: dny "_cp + FormatNum("##.#", taken) + " , hodiny " +
                    FormatNum("###.##", hoursTaken));
        days -= taken;
        hours -= hoursTaken;
    }
    std::string daysText = FormatNum("###.#", days);
    FormatFieldText(kNewLeaveDays, daysText);
    // Just the boxes are written here; the record's own holiday figures are not changed by this
    // method.
    SetFieldEditText(kNewLeaveDays, daysText);
    SetFieldEditText(kNewLeaveHours, FormatNum("####", hours) + std::string(20, ' '));
}

void TfPr::AgreementWorkerRule() {
    // The employer's weeks of holiday are those the closing computes with.
    const long double leaveWeeks = StrToFloatLoose(FieldEditText(kLeaveWeeks));
    // From here on an early return leaves these five fields blank, as when the legal table cannot
    // be had or no leave date is given.
    for (int field : {kOldLeaveDays, kNewLeaveDays, kOldLeaveHours, kNewLeaveHours, kLeaveWeeks})
        SetFieldEditText(field, std::string(Fields[field].Width, ' '));
    const std::string who = FieldEditText(kPersonalNo) + " " + CutBlanksRight(FieldEditText(kName));
    const std::string personalNo = rec_.personalNo.str();
    Result<const LegalYears*> table = DeliveredLegalYears();
    if (!table) {
        ShowMessage(table.error());
        return;
    }
    // The limits are those of the year being processed, not of the calendar year.
    const int year = StrToIntLoose(ProcessingPeriod().year.view());
    TellPastLastYear(**table, year);
    const AgreementLeaveLaw law = AgreementLeaveLawOf(**table, year);
    long double worked = 0;
    // The hours worked are spread over several keys of the cumulative record and count together.
    for (int key : kWorkedHourKeys) worked += YearSumOf(personalNo, key);
    const AgreementHoliday r = AgreementHolidayOf(FieldEditText(kHireDate), FieldEditText(kLeaveDate), worked,
                                                  YearSumOf(personalNo, kHolidayHours), leaveWeeks, law);
    using Outcome = AgreementHoliday::Outcome;
    // The holiday cannot be worked out without the end of the relation, so the user is reminded
    // and the hours stay blank.
    if (r.outcome == Outcome::NoLeaveDate) {
        ShowMessage("U čísla "_cp + who + " nezapomeňte vyplnit údaj Pracovní poměr do"_cp);
        return;
    }
    // Any other outcome without hours ends without a message, with the fields blank.
    if (r.outcome != Outcome::Hours) return;
    // The limit in the message comes from the law of that year, so it follows the table.
    if (r.over300Worked)
        ShowMessage("U čísla "_cp + who + " odpracováno více jak "_cp + FormatNum("####", law.hourLimit) + " hodin."_cp);
    if (r.over24Earned) ShowMessage("U čísla "_cp + who + " je nárok na dovolenou více jak 24 hodin."_cp);
    // An agreement worker's result is in hours; the days and the old holiday stay blank.
    SetFieldEditText(kNewLeaveHours, FitText(FormatNum("####", r.hours), 15));
}

// The processing period; without one, January of this year.
tProcessingStage TfPr::ProcessingPeriod() {
    tProcessingStage period = DefaultStage();
    // The lock is taken before the stage is read and lasts until the method returns.
    ScopedDataLock lock(DataPath("mzrozpr.dta"), "W");
    std::optional<tProcessingStage> stage;
    // A failed read and a file without a stage both keep the default set above.
    if (ReadStageLocked(stage) && stage) period = *stage;
    return period;
}

void TfPr::HolidayEstimate() {
    const tProcessingStage period = ProcessingPeriod();
    const int month = StrToIntLoose(period.month.view());
    const int year = StrToIntLoose(period.year.view());
    // The hire date comes from the record, not from the box, so the right record has to be loaded
    // before the call.
    const int months = EstimateMonths(rec_.hireDate.view(), month, year);
    ShowMessage(EstimateMessage(EstimateDays(months), month, year));
}

void TfPr::KeyAltF6(int) {
    // With no rows there is no record to read.
    if (RowCount < 1) return;
    // Loads the employee under the cursor, since HolidayEstimate works from the record.
    ReadRecord(RecordOfRow(CurrentRow));
    HolidayEstimate();
}

void TfPr::FieldAltF6(int) { HolidayEstimate(); }

// ---------------------------------------------------------------------------
// Saving: the change of working conditions.

void TfPr::KlapkaF2() {
    // The checks run from the cheap ones to those that ask questions; the framework's own saving
    // comes last, so each return before it leaves the card open and unsaved.
    const std::string personalNo = FieldEditText(kPersonalNo);
    if (personalNo == kBlankPersonalNo) {
        ShowMessage("Nepoužívejte osobní číslo 00000."_cp);
        return;
    }
    // An employee without a name would appear in every list and report as
    // a blank line that nobody can find.
    if (CutBlanks(FieldEditText(kName)).empty()) {
        ShowMessage("Vyplňte jméno"_cp);
        FocusField(kName);
        return;
    }
    // A new employee's number is checked once more against the file as it
    // is when he is saved.
    if (!EditExisting && PersonalNoExists(personalNo)) {
        // Here the number stays in the box, unlike in FieldExit, and the field is marked and given
        // the cursor for correction.
        ShowMessage(" Os.číslo "_cp + personalNo + " již existuje ! "_cp);
        FieldInvalid[kPersonalNo] = 1;
        FocusField(kPersonalNo);
        return;
    }
    // The activity kind decides the premiums and every report: a new card
    // whose kind was passed over empty is offered the kinds first, and
    // without one it is not saved (the framework names the field).
    if (!EditExisting && FieldInvalid[kActivityKind] == 0 && CutBlanks(FieldEditText(kActivityKind)).empty()) {
        std::string text = FieldEditText(kActivityKind);
        ActivityKindDialog(text, KindOffer::WhenWrong);
        // The dialog writes the box but not the stored value, which FieldExit would otherwise set,
        // so it is copied here.
        Fields[kActivityKind].Value = FieldEditText(kActivityKind);
        if (CutBlanks(FieldEditText(kActivityKind)).empty()) FieldInvalid[kActivityKind] = 1;
    }
    if (FieldInvalid[kActivityKind] == 1) {
        FocusField(kActivityKind);
        // Called with the field marked wrong, so that the framework refuses the saving and gives
        // its usual message.
        TfSoub::KlapkaF2();
        return;
    }
    // A new card's codes passed over unchosen are checked now: a list
    // lacking the code opens, and without a choice the framework names the
    // field.
    for (int field : {kPayPoint, kCategory, kHealthInsurer}) {
        std::string text = FieldEditText(field);
        // Existing employees are passed over, as are codes that have been chosen; a blank or zero
        // code of a new card is the one case that goes on.
        if (EditExisting || !IsUnchosenCode(field, text)) continue;
        CheckCode(field, CodeListOf(field), text, CodeRule::Leaving);
        SetFieldEditText(field, text);
        Fields[field].Value = text;
        if (FieldInvalid[field] == 1) {
            FocusField(field);
            // The first refused code ends the loop, so the cursor stays on it; the framework's
            // saving below then finds the mark.
            break;
        }
    }
    const std::string kind = CutBlanksRight(FieldEditText(kActivityKind));
    // The question is put when the kind differs from the saved one, trailing blanks aside. False
    // means that the window was closed during the questions, and nothing is saved.
    if (EditExisting && kind != CutBlanksRight(saved_activity_kind_) && !ConditionsChange(kind)) return;
    TfSoub::KlapkaF2();
}

bool TfPr::ConditionsChange(const std::string& kind) {
    for (;;) {
        const YesNoAnswer asked = AskYesNoOrLeave(10, 10, "Jedná se o změnu pracovních podmínek?"_cp);
        // While saved values are applied, leaving the question ends the saving. In ordinary
        // editing it counts as "Ne".
        if (EndsApply(asked == YesNoAnswer::Left)) return false;
        const bool change = asked == YesNoAnswer::Yes;
        const std::string answer = change ? "Ano" : "Ne";
        // Declared inside the loop, so answers the user has rejected do not carry over into the
        // next round.
        std::string excluded(10, ' '), gross(10, ' '), date;
        std::string confirm = "Změna pracovních podmínek - "_cp + answer;
        if (!change) {
            confirm += ". Je doplňující údaj správný?"_cp;
        } else {
            while (true) {
                // Blank at each attempt, so a refused date is not offered again.
                date.assign(8, ' ');
                const bool given = AskDate(10, 10, "Doplňte datum od kdy změna platí (ddmmrrrr)"_cp, date);
                // The end of the program asked for ends the questions; no
                // change is recorded.
                if (os::EndRequested()) return true;
                // In ordinary editing Esc goes on to the test of the date, which sends blanks back
                // to the question.
                if (EndsApply(!given)) return false;
                date = RemoveBlanks(date);
                if (NamesADay(date)) break;
            }
            confirm += " ddmmrrrr změny - "_cp + date;
            // A change from the first, such as 01052026, has no earlier days in its month and
            // needs no further figures. Otherwise a change in the third character, the mark of
            // small extent, asks for the excluded days and the gross income, and any other change
            // for the excluded days alone.
            if (date.substr(0, 2) == "01") {
                confirm += ". Jsou doplňující údaje správné?"_cp;
            } else if (FitText(kind, 3)[2] != FitText(saved_activity_kind_, 3)[2]) {
                // Esc takes neither value, as Esc in the one question
                // below does: the confirmation then shows what is recorded.
                if (AskValues(10, 10, NoHelp,
                              {"Kolik bylo vyloučených dob od počátku měsíce do "_cp + date, excluded,
                               "Jaký hrubý příjem byl dosažen od počátku měsíce do "_cp + date, gross},
                              "Pro ELDP doplňte údaje"_cp)) {
                    excluded = DialogResults(1);
                    gross = DialogResults(2);
                } else if (EndsApply(true)) {
                    return false;
                }
                // Shown as numbers, so fields left blank appear as zeros and the user sees what
                // would be recorded.
                confirm += "  Vyl.doby - "_cp + FormatNumZero("##", StrToIntLoose(excluded)) + "  Hrubý příj.- "_cp +
                           FormatNumZero("######", StrToFloatLoose(gross)) + ". Jsou doplňující údaje správné?"_cp;
            } else {
                // Leaving this question in ordinary editing goes on to the confirmation; the
                // window is closed just while saved values are applied.
                if (!AskText(10, 10, "Kolik bylo vyloučených dob od počátku měsíce do "_cp + date, excluded) &&
                    EndsApply(true))
                    return false;
                confirm += "  Vyl.doby - "_cp + FormatNumZero("##", StrToIntLoose(excluded)) +
                           ". Jsou doplňující údaje správné?"_cp;
            }
        }
        const YesNoAnswer right = AskYesNoOrLeave(10, 10, confirm);
        if (right != YesNoAnswer::Yes) {
            // The end of the program returns before the history is written, so an unconfirmed
            // change is not recorded.
            if (os::EndRequested()) return true;
            if (EndsApply(right == YesNoAnswer::Left)) return false;
            ShowMessage("Vyplňte je prosím správně."_cp);
            continue;
        }
        if (change) {
            // The entry holds the kind valid before the change, with its date and figures; the new
            // kind is already in its own field.
            const std::string history = AppendHistory(
                FieldEditText(kConditionsChange), ConditionsEntry(date, saved_activity_kind_, excluded, gross));
            SetFieldEditText(kConditionsChange, history);
            Fields[kConditionsChange].Value = history;
        }
        return true;
    }
}

// ---------------------------------------------------------------------------
// The texts beside the fields and the header line.

void TfPr::ShowDerived(int field, std::string& text) {
    // A field need not have a text beside it, in which case nothing is shown.
    auto note = [this](int f, const std::string& shown) {
        if (forms::Label* label = FieldNote(f)) label->SetCaption(shown);
    };
    // For the field being handled the text passed in is newer than its box, so it is preferred;
    // other fields are read from their boxes.
    auto edit = [&](int f) { return f == field ? text : FieldEditText(f); };
    // The header is made of the name, the birth number and the identifier, so a change in any of
    // the first five fields or in the identifier draws it again.
    if ((field >= kPersonalNo && field <= kBirthNoSuffix) || field == kOic) ShowHeader(edit(kOic));
    if (field == kCostCentre) {
        const std::optional<CodeListEntry> e = LookUpCode("fCis30", text);
        // Blanks replace the name when the code is not in the list, so the name of the previous
        // code does not stay beside the new one.
        note(field, e ? e->name : std::string(18, ' '));
    } else if (field == kPayPoint) {
        const std::optional<CodeListEntry> e = LookUpCode("fVyplMista", text);
        note(field, e ? e->name : std::string(20, ' '));
    } else if (field == kCategory) {
        const std::optional<CodeListEntry> e = LookUpCode("fCis62", text);
        note(field, e ? e->name : std::string(24, ' '));
    } else if (field == kHealthInsurer) {
        const std::optional<CodeListEntry> e = LookUpCode("fZdravPoj", text);
        note(field, e ? e->name : std::string(20, ' '));
    }
}

// A birth number made of the birth date, the sex and the suffix that fails
// the birth-number check is said at once: the reports to the authorities
// would be refused for it. It is only a warning, since a person whose real
// number was given from an extra series (month + 20) cannot be written
// otherwise; a suffix beginning with "X" means there is no Czech number.
bool TfPr::TakeWholeBirthNumber(std::string& text) {
    const std::string typed = CutBlanks(text);
    // Up to four characters are the suffix alone and are taken without a check here, an empty
    // entry included.
    if (typed.size() <= kBirthSuffixChars) return true;
    const std::optional<TypedBirthNumber> number = WholeBirthNumber(typed);
    if (!number) {
        ShowMessage("Rodné číslo "_cp + typed + " není platné: čekám RRMMDD/XXXX nebo jen XXXX."_cp);
        return false;
    }
    const std::string birthDate = FitText(FieldEditText(kBirthDate), 8);
    const std::string sex = CutBlanks(FieldEditText(kSex));
    // A card without a birth date takes it, and the sex, from the number.
    if (StrToIntLoose(birthDate) == 0) {
        // The birth date and sex are set in the box and in the stored value, because these fields
        // are not left by the cursor and their exit rule does not run.
        SetFieldEditText(kBirthDate, number->birthDate);
        Fields[kBirthDate].Value = number->birthDate;
        SetFieldEditText(kSex, std::to_string(number->sex));
        Fields[kSex].Value = std::to_string(number->sex);
    } else if (birthDate != number->birthDate || sex != std::to_string(number->sex)) {
        // The date is stored as day, month and year without dots: "01021980" is shown as
        // 01.02.1980.
        ShowMessage("Rodné číslo "_cp + typed + " neodpovídá datu narození "_cp + birthDate.substr(0, 2) + "." +
                    birthDate.substr(2, 2) + "." + birthDate.substr(4) + " a pohlaví "_cp + sex + "."_cp);
        return false;
    }
    // The suffix replaces the whole number just when that agrees with the card, or the card has
    // taken its date and sex from it.
    text = number->suffix;
    return true;
}

void TfPr::WarnOfWrongBirthNumber(const std::string& suffix) {
    const std::string typed = CutBlanks(suffix);
    // Nothing to check: the number is not filled in yet, or there is none.
    if (typed.empty() || typed[0] == 'X' || typed[0] == 'x') return;
    // The check works on an employee record, so a blank one gets the three parts of the number;
    // the card's own record is not touched.
    tEmployee e = BlankEmployee();
    e.sex = static_cast<std::uint8_t>(StrToIntLoose(FieldEditText(kSex)));
    e.birthDate = FieldEditText(kBirthDate);
    e.birthNoSuffix = suffix;
    // The check is made on the digits, while the message shows the number in its written form.
    if (CheckBirthNumber(BirthNumberDigits(e))) return;
    ShowMessage("Rodné číslo "_cp + BirthNumberShown(e) + " neodpovídá kontrole rodných čísel."_cp);
}

void TfPr::ShowHeader(const std::string& oic) {
    // Built from the boxes rather than from the record, so the header follows what is being typed.
    tEmployee e = BlankEmployee();
    e.sex = static_cast<std::uint8_t>(StrToIntLoose(FieldEditText(kSex)));
    e.birthDate = FieldEditText(kBirthDate);
    e.birthNoSuffix = FieldEditText(kBirthNoSuffix);
    e.assignedBirthNo = FieldEditText(kAssignedBirthNo);
    // Kept as a member as well, and set even when the header label is missing.
    birth_number_ = BirthNumberShown(e);
    forms::Label* header = FieldNote(kPersonalNo);
    if (!header) return;
    // The identifier comes in as a parameter because the further-data dialog calls this with a
    // value that is not yet in the card's box.
    header->SetCaption(" " + CutBlanksRight(FieldEditText(kName)) + "  r.č.: "_cp + birth_number_ + "   OIČ: "_cp + oic +
                       " ");
    forms::Font font = header->GetFont();
    font.colour = kHeaderInk;
    font.size = 12;
    header->SetFont(font);
    header->SetColor(kHeaderPaper);
}

void TfPr::PrepareEditWindow() {
    // The suffix field is four characters wide; without the longer entry a whole number could not
    // be typed into it.
    AllowLongerEntry(kBirthNoSuffix, kWholeBirthNumberChars);
    // The texts beside the fields are otherwise drawn as fields are left, so a freshly opened
    // window needs them drawn once here.
    std::string text = FieldEditText(kPersonalNo);
    ShowDerived(kPersonalNo, text);
    for (int field : {kCostCentre, kPayPoint, kCategory, kHealthInsurer}) {
        text = FieldEditText(field);
        ShowDerived(field, text);
    }
}

// ---------------------------------------------------------------------------
// The further data.

void TfPr::FieldF4(int) { OpenFurtherData(); }

void TfPr::OpenFurtherData() {
    // For a new card the texts stay empty; for an existing employee each is read from the card's
    // box through the table of the dialog's fields.
    std::array<std::string, kFurtherDataFields> texts;
    for (int i = 0; i < kFurtherDataFields; ++i)
        if (EditExisting) texts[static_cast<std::size_t>(i)] = FieldEditText(kFurtherData[static_cast<std::size_t>(i)].employeeField);
    TfPR_dalsi& dialog = fPR_dalsi();
    // The callback lets the header above the card follow the identifier typed in the dialog. It
    // holds this window, which must therefore outlive the dialog's use of it.
    dialog.Prepare(texts, [this](const std::string& oic) { ShowHeader(oic); });
    dialog.ShowModal();
    dialog.Finish();
    // After a cancelled dialog the card keeps its texts as they were, since the dialog worked on
    // copies.
    if (dialog.Cancelled()) {
        EndsApply(true);
        return;
    }
    for (int i = 0; i < kFurtherDataFields; ++i) {
        // The table counts from 0 and the dialog's fields from 1, so entry 0 belongs to dialog
        // field 1.
        const int field = kFurtherData[static_cast<std::size_t>(i)].employeeField;
        SetFieldEditText(field, dialog.Field(i + 1).Value);
        // Box and stored value are both set, since these hidden fields are not left by the cursor
        // and FieldExit does not do it for them.
        Fields[field].Value = dialog.Field(i + 1).Value;
    }
}

}  // namespace zido

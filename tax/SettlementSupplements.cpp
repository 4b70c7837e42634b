/*
 * Fills supplement records from the settlement results and the declaration key files, then turns
 * finished records into items of the monthly report. SupplementsFromResults does the first half,
 * MakeSettlementItems the second. Both reach a record by field number, 1 to 62, through
 * SupplementField and SetSupplementField, so values travel between the halves as text: an amount
 * is formatted in TakeSettlementResult and parsed again in WriteSupplementItems.
 * MakeSettlementItems checks the dates of all records before it opens the item store, and replaces
 * the file as its last step, so an error on the way returns before the replacement.
 */
#include "tax/SettlementSupplements.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "closing/ClosingFiles.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/identifiers.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// The longest text, in bytes, that fields 3 to 62 take; SetSupplementField cuts to it before
// storing.
constexpr int kSupplementValueWidth = 30;
// The amounts of the results in whole crowns; eight places, so that no
// overpayment loses its leading digits.
constexpr std::string_view kResultAmount = "########";
constexpr std::string_view kItemAmount = "########@";

// Has to name each element WriteSupplementItems sets. MakeSettlementItems removes old items by
// this list, so an element set there but absent here would survive from an earlier run, for
// instance for a child who is no longer in the record.
constexpr std::string_view kSettlementItems[] = {
    "10319", "10320", "10321", "10322", "10323", "10420", "10421", "10422", "10423", "10424", "10425",
    "10426", "10430", "10539", "10540", "10541", "10542", "10454", "10455", "10441", "10442", "10443",
    "10444", "10445", "10446", "10447", "10448", "10449", "10450", "10451",
};

// The form in which personal numbers are compared. Results and employees both pass through it, so
// a difference in case or blanks does not keep a man from being found.
std::string SupplementKey(std::string_view personalNo) { return UpperCz(RemoveBlanks(personalNo)); }

// A birth number as the report takes it: without the blanks around it and
// without its "/".
std::string PlainBirthNo(std::string_view birthNo) {
    // "900215/1234" becomes "9002151234"; a number stored without the slash passes unchanged.
    std::string t = CutBlanks(birthNo);
    t.erase(std::remove(t.begin(), t.end(), '/'), t.end());
    return t;
}

// The date of birth 'DD.MM.YYYY' a birth number gives.
std::string BirthDateOf(std::string_view birthNo) {
    std::string copy(birthNo);
    return SplitBirthNumber(copy).date;
}

std::string Amount(Real48 value) { return CutBlanks(FormatNum(kResultAmount, value)); }

// "ANO" in any case, blanks left out.
bool SaysYes(std::string_view field) { return UpperCz(RemoveBlanks(field)) == "ANO"; }
std::string TrueFalse(bool yes) { return yes ? "true" : "false"; }

// The by-month text of a child: "N" alone stands for twelve of them, the
// child's own position alone (the order field) for twelve of that digit.
std::string ByMonth(std::string_view field, char ownDigit) {
    // With ownDigit '3' a lone "3" gives "333333333333", and a lone "n" or "N" gives twelve "N".
    // An ownDigit of 0 switches the first rule off, as the ZTP/P field needs. Any other text goes
    // back as stored, its blanks included, because their place may tell the month.
    const std::string plain = RemoveBlanks(field);
    if (ownDigit != 0 && plain.size() == 1 && plain[0] == ownDigit) return std::string(12, ownDigit);
    if (UpperCz(plain) == "N") return std::string(12, 'N');
    return std::string(field);
}

}  // namespace

std::string DeclarationFileName(std::string_view personalNo) { return "prohl" + CutBlanks(personalNo) + ".dta"; }

// Field 3 lies in values[0] and field 62 in values[59]; a number outside 1 to 62 gives an empty
// text instead of reading past the array.
std::string SupplementField(const tSettlementSupplement& r, int field) {
    if (field == 1) return r.personalNo.str();
    if (field == 2) return r.name.str();
    if (field < 3 || field > 62) return {};
    return r.values[static_cast<std::size_t>(field - 3)].str();
}

// The numbering is that of SupplementField. A number outside 1 to 62 changes nothing, and a
// shorter text replaces the whole old value.
void SetSupplementField(tSettlementSupplement& r, int field, std::string_view text) {
    if (field == 1) {
        r.personalNo = std::string(text);
    } else if (field == 2) {
        r.name = std::string(text);
    } else if (field >= 3 && field <= 62) {
        r.values[static_cast<std::size_t>(field - 3)] = std::string(text.substr(0, kSupplementValueWidth));
    }
}

// The two marks are copied as their "ANO" or "NE" text, which WriteSupplementItems later turns
// into true or false. Fields 5 to 7 get trimmed digits, so the record holds what a user could have
// typed.
void TakeSettlementResult(tSettlementSupplement& r, const tSettlementResult& result) {
    SetSupplementField(r, 5, Amount(result.totalOverpayment));
    SetSupplementField(r, 6, Amount(result.taxOverpayment));
    SetSupplementField(r, 7, Amount(result.bonusToPay));
    SetSupplementField(r, 8, result.spouseCredit.view());
    SetSupplementField(r, 20, result.childBenefit.view());
}

void TakeOtherPerson(tSettlementSupplement& r, const std::string& declarationFile) {
    // The declaration's second page keeps its yes and no marks of the other
    // person as "p2eAno" and "p2eNe".
    const bool yes = !RemoveBlanks(ParGet(declarationFile, "p2eAno")).empty() &&
                     RemoveBlanks(ParGet(declarationFile, "p2eNe")).empty();
    // Only a filled yes mark with an empty no mark counts as yes; both marks, or neither, give
    // "NE". The fields below are copied whatever the answer is.
    SetSupplementField(r, 21, yes ? "ANO" : "NE");
    SetSupplementField(r, 22, ParGet(declarationFile, "p2eJm"));
    SetSupplementField(r, 23, ParGet(declarationFile, "p2ePrijm"));
    const std::string birthNo = ParGet(declarationFile, "p2eRc");
    // One key feeds two fields: the date is worked out from the birth number, and the number
    // itself follows without its slash.
    SetSupplementField(r, 24, BirthDateOf(birthNo));
    SetSupplementField(r, 25, PlainBirthNo(birthNo));
}

void TakeDeclaredChildren(tSettlementSupplement& r, const std::string& declarationFile) {
    for (int k = 1; k <= 6; ++k) {
        const std::string n = std::to_string(k);
        const std::string name = ParGet(declarationFile, "edj" + n);
        // A line without a name is no child. Its fields stay as they were, and a later child keeps
        // his own position, since k and not a running count picks the fields.
        if (RemoveBlanks(name).empty()) continue;
        // Each child takes six fields: child 2 fills 33 to 38. For the sixth child field 61 keeps
        // what the record already held.
        const int f = ChildFirstField(k);
        const std::string birthNo = ParGet(declarationFile, "erc" + n);
        SetSupplementField(r, f, name);
        SetSupplementField(r, f + 1, ParGet(declarationFile, "edp" + n));
        SetSupplementField(r, f + 2, BirthDateOf(birthNo));
        SetSupplementField(r, f + 3, PlainBirthNo(birthNo));
        // The declaration has five children with a ZTP/P column.
        if (k <= 5) SetSupplementField(r, f + 4, ParGet(declarationFile, "eztp" + n));
        SetSupplementField(r, f + 5, ParGet(declarationFile, "eu" + n));
    }
}

std::vector<tSettlementSupplement> SupplementsFromResults(std::span<const tSettlementResult> results,
                                                          std::span<const std::string> listed,
                                                          std::span<const tEmployee> employees,
                                                          const tSettlementSupplement& blank) {
    // The listed numbers are taken as they come, so the caller must pass them in the form
    // SupplementKey gives; otherwise a held employee would get a second record.
    std::unordered_set<std::string> held(listed.begin(), listed.end());
    std::unordered_map<std::string, const tEmployee*> byNo;
    // The map points into `employees`, which must outlive it. When two employees share a key, the
    // first one stays.
    for (const tEmployee& e : employees) byNo.try_emplace(SupplementKey(e.personalNo.view()), &e);
    std::vector<tSettlementSupplement> added;
    for (const tSettlementResult& result : results) {
        const std::string key = SupplementKey(result.personalNo.view());
        // The insert both tests and remembers the key, so a second result with the same number is
        // skipped too, not just one already in the list.
        if (!held.insert(key).second) continue;
        // Starting from the blank record gives the fields no source fills the list's own blank
        // content.
        tSettlementSupplement r = blank;
        r.personalNo = result.personalNo.str();
        const auto e = byNo.find(key);
        r.name = e == byNo.end() ? std::string() : e->second->name.str();
        SetSupplementField(r, 3, "ANO");
        SetSupplementField(r, 4, "ANO");
        TakeSettlementResult(r, result);
        const std::string declaration = DataPath(DeclarationFileName(result.personalNo.view()));
        TakeOtherPerson(r, declaration);
        TakeDeclaredChildren(r, declaration);
        added.push_back(r);
    }
    return added;
}

// An empty text has no character other than '0' either, so blanks and "00000" both count as no
// number, while "00010" is one.
bool SupplementWithoutNo(const tSettlementSupplement& r) {
    const std::string pn = RemoveBlanks(r.personalNo.view());
    return pn.find_first_not_of('0') == std::string::npos;
}

// A record with a number is never blank, even if the rest of it is empty.
bool SupplementBlank(const tSettlementSupplement& r) {
    if (!SupplementWithoutNo(r)) return false;
    for (int f = 2; f <= 62; ++f)
        if (!RemoveBlanks(SupplementField(r, f)).empty()) return false;
    return true;
}

std::span<const std::string_view> SettlementItemIds() { return kSettlementItems; }

// Expects a record with a personal number and sound dates; MakeSettlementItems sees to both
// beforehand. Items of the employee himself carry an empty child, those of a child his position
// "1" to "6".
void WriteSupplementItems(tJmhzItemStore& store, const tSettlementSupplement& r) {
    const std::string pn = r.personalNo.str();
    auto field = [&r](int f) { return SupplementField(r, f); };
    auto set = [&](std::string_view child, std::string_view id, std::string_view value) {
        store.SetItem({.employee = pn, .child = child, .itemId = id, .value = value});
    };
    // The stored text is parsed and formatted anew, so an amount typed by hand gets the same shape
    // as one taken from the results.
    auto amount = [&](int f) { return FormatNum(kItemAmount, Real48(StrToFloatLoose(field(f)))); };
    // A date as typed, or as the declaration's birth number gave it, with
    // its four-digit year (SupplementDatesRefused holds it to a day).
    auto iso = [&](int f) { return StoredDateToIso(field(f)); };
    set("", "10319", TrueFalse(SaysYes(field(3))));
    set("", "10320", TrueFalse(SaysYes(field(4))));
    set("", "10321", amount(5));
    set("", "10322", amount(6));
    set("", "10323", amount(7));
    set("", "10420", TrueFalse(SaysYes(field(8))));
    set("", "10421", field(9));
    set("", "10422", field(10));
    set("", "10423", field(11));
    set("", "10424", iso(12));
    set("", "10425", TrueFalse(UpperCz(field(13)).starts_with('A')));
    set("", "10426", field(14));
    set("", "10430", field(15));
    set("", "10539", field(16));
    set("", "10540", field(17));
    set("", "10541", iso(18));
    set("", "10542", field(19));
    set("", "10454", TrueFalse(UpperCz(RemoveBlanks(field(20))).starts_with('A')));
    set("", "10455", TrueFalse(UpperCz(RemoveBlanks(field(21))).starts_with('A')));
    set("", "10441", field(22));
    set("", "10442", field(23));
    set("", "10443", iso(24));
    set("", "10444", field(25));
    set("", "10445", field(26));
    // A child without a name gives no items, whatever else his fields hold. SupplementDatesRefused
    // passes over his birth date by the same test, and the two must stay alike.
    for (int k = 1; k <= 6; ++k) {
        const int f = ChildFirstField(k);
        if (RemoveBlanks(field(f)).empty()) continue;
        const std::string child = std::to_string(k);
        set(child, "10446", field(f));
        set(child, "10447", field(f + 1));
        set(child, "10448", iso(f + 2));
        set(child, "10449", field(f + 3));
        set(child, "10450", ByMonth(field(f + 4), 0));
        set(child, "10451", ByMonth(field(f + 5), static_cast<char>('0' + k)));
    }
}

std::vector<std::string> SupplementDatesRefused(const tSettlementSupplement& r) {
    // These are the fields WriteSupplementItems converts with iso(); a date field added there
    // belongs here as well, or a bad date would go through unnamed. Child 1 adds field 29, child 2
    // field 35.
    std::vector<int> dates = {12, 18, 24};
    for (int k = 1; k <= 6; ++k)
        if (!RemoveBlanks(SupplementField(r, ChildFirstField(k))).empty()) dates.push_back(ChildFirstField(k) + 2);
    std::vector<std::string> refused;
    for (int f : dates) {
        // A value made only of blanks, zeros and dots, such as "00.00.0000", counts as not filled
        // in. Anything else must convert to a date, or it is refused.
        const std::string value = CutBlanks(SupplementField(r, f));
        if (RemoveBlanks(value).find_first_not_of("0.") == std::string::npos || !StoredDateToIso(value).empty())
            continue;
        // Fields count from 1 and the caption table from 0, so field 12 takes its caption from
        // index 11.
        refused.push_back(CutBlanks(r.personalNo.view()) + " " + CutBlanks(r.name.view()) + ": " +
                          CutBlanks(kSettlementSupplementFields[static_cast<std::size_t>(f - 1)].caption) + " (" +
                          value + ")");
    }
    return refused;
}

Result<tSupplementItemsOutcome> MakeSettlementItems(std::span<const tSettlementSupplement> records,
                                                    const std::string& itemFile) {
    // A date that is no day goes into no file: every one is named and
    // nothing is written.
    std::string refused;
    // Records without a personal number are left out of the check, because they give no items and
    // their dates cannot reach the file.
    for (const tSettlementSupplement& r : records) {
        if (SupplementWithoutNo(r)) continue;
        for (const std::string& named : SupplementDatesRefused(r)) refused += (refused.empty() ? "" : "; ") + named;
    }
    if (!refused.empty()) return Status::Failed("Chybné datum, data pro JMHZ nevytvořena: "_cp + refused);
    tJmhzItemStore store;
    if (Status s = store.OpenItems(itemFile); !s) return s;
    // The settlement's items of an earlier run go, of every employee; the
    // items of the other writers stay.
    std::vector<tJmhzItemStore::tItemKey> old;
    const std::unordered_set<std::string_view> ours(kSettlementItems, kSettlementItems + std::size(kSettlementItems));
    // The keys are gathered first and removed afterwards, so the store does not change while its
    // items are being walked.
    for (const tJmhzItem& item : store.Items())
        if (ours.contains(item.itemId.view()))
            old.push_back({item.employee.str(), item.child.str(), item.itemId.str()});
    // Removal comes before the new items are set; after them it would take the fresh ones as well.
    store.RemoveItems(old);
    tSupplementItemsOutcome outcome;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The index is kept for the message: "věta 3" is the third of all records passed in, blank
        // ones counted too.
        const tSettlementSupplement& r = records[i];
        if (SupplementWithoutNo(r)) {
            // A deleted record (blank altogether) is no record.
            if (!SupplementBlank(r))
                outcome.withoutNo.push_back(RemoveBlanks(r.name.view()).empty() ? "věta "_cp + std::to_string(i + 1)
                                                                                : CutBlanks(r.name.view()));
            continue;
        }
        WriteSupplementItems(store, r);
        ++outcome.employees;
    }
    if (Status s = store.SortItems(); !s) return s;
    // Up to here the changes were made in the store; an error in opening or sorting returns
    // without replacing the file.
    if (Status s = ReplaceWhole(itemFile, store.BytesView()); !s) return s;
    return outcome;
}

}  // namespace zido
